#include "framework/stack_room.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace {

// The last thread and stack asked about, which are nearly always the
// engine's one thread and its stack. Constant-initialised: nothing runs at
// load or unload.
struct sKnownStack {
  std::uintptr_t thread;  // what identifies the thread on this platform
  std::uintptr_t top;     // the stack's upper end, to tell a new thread on a reused id, or a new stack
  std::uintptr_t bottom;  // what the thread block names as the stack's bottom; 0 where it names none
  std::uintptr_t lowestNested;
};
sKnownStack known{};

std::uintptr_t LowestNested(std::uintptr_t floor, std::uintptr_t top) noexcept {
  return floor == 0 || top <= floor ? 0 : floor + StackMargin(top - floor);
}

#if defined(_WIN32)

// The thread block's words, read from the fs segment as NtCurrentTeb does,
// whose inline form a compiler's bounds check misreads.
template <unsigned kOffset>
std::uintptr_t ThreadBlockWord() noexcept {
  std::uintptr_t word = 0;
  asm("movl %%fs:%c1, %0" : "=r"(word) : "i"(kOffset));
  return word;
}
constexpr unsigned kStackBase = 0x04;           // NT_TIB::StackBase
constexpr unsigned kDeallocationStack = 0xE0C;  // TEB::DeallocationStack on 32-bit Windows

// The reservation's bottom is what the thread block names as
// DeallocationStack: Windows sets it for every stack it makes, and a host
// that runs scripts on stacks it carves from a larger block of its own sets
// it for those. Where it does not lie between the base of the allocation
// that holds the frame and the frame, the allocation's base is the floor.
sKnownStack CurrentStack() noexcept {
  const sKnownStack stack{GetCurrentThreadId(), ThreadBlockWord<kStackBase>(), ThreadBlockWord<kDeallocationStack>(),
                          0};
  if (stack.thread == known.thread && stack.top == known.top && stack.bottom == known.bottom) {
    return known;
  }
  MEMORY_BASIC_INFORMATION region{};
  if (VirtualQuery(&region, &region, sizeof region) != sizeof region) {
    return stack;
  }
  const auto allocationBase = reinterpret_cast<std::uintptr_t>(region.AllocationBase);
  const auto frame = reinterpret_cast<std::uintptr_t>(&region);
  const bool bottomInside = stack.bottom > allocationBase && stack.bottom < frame;
  return {stack.thread, stack.top, stack.bottom, LowestNested(bottomInside ? stack.bottom : allocationBase, stack.top)};
}

#else

sKnownStack CurrentStack() noexcept {
  sKnownStack stack{static_cast<std::uintptr_t>(pthread_self()), 0, 0, 0};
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
    const auto floor = reinterpret_cast<std::uintptr_t>(lowest);
    stack.top = floor + size;
    stack.lowestNested = LowestNested(floor, stack.top);
  }
  pthread_attr_destroy(&attributes);
  return stack;
}

#endif

}  // namespace

std::uintptr_t LowestNestedFrame() noexcept {
  known = CurrentStack();
  return known.lowestNested;
}
