// How much of the current thread's stack is left below a frame. The engine
// may deliver a message the module sends before it returns, so relays nest;
// how deep they may go depends on the stack the engine's thread really has,
// which only the platform knows.
#pragma once

#include <cstdint>

// The lowest address of the current thread's stack reservation (the stack
// grows down towards it), or 0 when the platform does not tell. Learned once
// per thread and kept for the next call from the same thread.
std::uintptr_t StackFloor() noexcept;
