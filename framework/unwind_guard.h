// An engine may recover from a fault by unwinding its stack through the
// module's frames without running their destructors: an __except of its own,
// or the C runtime's longjmp. On Windows such an unwind calls the handler of
// every record it passes on the thread's exception chain (fs:[0]), so a guard
// that keeps a record there learns of it. Elsewhere a guard learns nothing.
#pragma once

class cUnwindGuard {
public:
  using Notice = void (*)() noexcept;

#if defined(_WIN32)
  // Puts the guard's record at the head of the chain; `onUnwind` runs if an
  // unwind passes it. The guard must not move while armed.
  void Arm(Notice onUnwind) noexcept;
  // Takes the record off the chain, where it is the head again once what was
  // armed after it is gone.
  void Disarm() noexcept;

private:
  // The chain's record as the system reads it, then what the handler needs.
  void* next = nullptr;
  void* handler = nullptr;
  Notice onUnwind = nullptr;
#else
  void Arm(Notice /*onUnwind*/) noexcept {}
  void Disarm() noexcept {}
#endif
};
