// How much of the current thread's stack is left below a frame. The engine
// may deliver a message the module sends before it returns, so relays nest;
// how deep they may go depends on the stack the engine's thread really has,
// which only the platform knows.
#pragma once

#include <cstdint>

// A nested delivery is refused when less than this much of the stack would
// be left below it, or a quarter of the stack's reservation where that is
// less. The engine's own frames per delivery are unknown to us, and after a
// refusal it still has its own work to finish on the same stack: a quarter of
// the usual 1 MB main-thread stack leaves it that room, and a thread or fiber
// with a small stack keeps three quarters of it for relays.
constexpr std::uintptr_t kStackMargin = std::uintptr_t{256} * 1024;

constexpr std::uintptr_t StackMargin(std::uintptr_t reservation) {
  return reservation / 4 < kStackMargin ? reservation / 4 : kStackMargin;
}

// The lowest frame at which a nested delivery may start on the current
// thread's stack: its floor (the stack grows down towards it) and the margin
// above; 0 when the platform does not tell. Learned once per thread and stack
// and kept for the next call on the same ones.
std::uintptr_t LowestNestedFrame() noexcept;
