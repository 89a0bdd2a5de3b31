#include "framework/stack_room.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace {

// The last thread asked about, which is nearly always the engine's one
// thread. Constant-initialised: nothing runs at load or unload.
struct sKnownStack {
  std::uintptr_t thread;  // what identifies the thread on this platform
  std::uintptr_t top;     // the stack's upper end, to tell a new thread on a reused id
  std::uintptr_t floor;
};
sKnownStack known{};

#if defined(_WIN32)

// The reservation's base is the allocation that holds any address of the
// stack; the thread block gives its upper end at no cost, so the query is
// only made for a thread not seen last.
// The thread block's own address, read from the fs segment as NtCurrentTeb
// does, whose inline form a compiler's bounds check misreads.
const NT_TIB* ThreadBlock() noexcept {
  const NT_TIB* self = nullptr;
  asm("movl %%fs:0x18, %0" : "=r"(self));
  return self;
}

sKnownStack CurrentStack() noexcept {
  const NT_TIB* tib = ThreadBlock();
  sKnownStack stack{GetCurrentThreadId(), reinterpret_cast<std::uintptr_t>(tib->StackBase), 0};
  if (stack.thread == known.thread && stack.top == known.top) {
    return known;
  }
  MEMORY_BASIC_INFORMATION region{};
  if (VirtualQuery(&region, &region, sizeof region) == sizeof region) {
    stack.floor = reinterpret_cast<std::uintptr_t>(region.AllocationBase);
  }
  return stack;
}

#else

sKnownStack CurrentStack() noexcept {
  sKnownStack stack{static_cast<std::uintptr_t>(pthread_self()), 0, 0};
  if (stack.thread == known.thread) {
    return known;
  }
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) {
    return stack;
  }
  void* lowest = nullptr;
  std::size_t size = 0;
  if (pthread_attr_getstack(&attributes, &lowest, &size) == 0) {
    stack.floor = reinterpret_cast<std::uintptr_t>(lowest);
    stack.top = stack.floor + size;
  }
  pthread_attr_destroy(&attributes);
  return stack;
}

#endif

}  // namespace

std::uintptr_t StackFloor() noexcept {
  known = CurrentStack();
  return known.floor;
}
