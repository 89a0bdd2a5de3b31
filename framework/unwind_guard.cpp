#include "framework/unwind_guard.h"

#if defined(_WIN32)

#include <windows.h>

namespace {

struct sGuardRecord {
  void* next;
  void* handler;
  cUnwindGuard::Notice onUnwind;
};

// Called for every exception that the chain is searched for, and again with
// an unwinding flag when the stack is unwound past the record; nothing here
// handles an exception.
EXCEPTION_DISPOSITION NTAPI OnException(EXCEPTION_RECORD* exception, void* record, CONTEXT* /*context*/,
                                        void* /*dispatcher*/) {
  if ((exception->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) != 0) {
    static_cast<sGuardRecord*>(record)->onUnwind();
  }
  return ExceptionContinueSearch;
}

}  // namespace

void cUnwindGuard::Arm(Notice notice) noexcept {
  static_assert(sizeof(sGuardRecord) == sizeof(cUnwindGuard), "the guard is its record");
  onUnwind = notice;
  handler = reinterpret_cast<void*>(&OnException);
  asm volatile("movl %%fs:0, %0" : "=r"(next));
  asm volatile("movl %0, %%fs:0" : : "r"(this) : "memory");
}

void cUnwindGuard::Disarm() noexcept { asm volatile("movl %0, %%fs:0" : : "r"(next) : "memory"); }

#endif
