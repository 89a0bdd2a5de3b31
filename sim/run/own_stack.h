// A run on a stack of its own. The module refuses a relay when too little of
// the thread's stack is left, and how much a nested delivery takes depends on
// the build (sanitizers, optimisation, the module linked in or loaded); on a
// stack far larger than the simulator's own limit of nesting needs, that
// refusal never comes first, and every build shows the same trace.
#pragma once

#include <cstddef>
#include <functional>

namespace sim {

// Runs `work` on a new thread whose stack has room for `bytes`, and waits for
// it; what `work` throws is thrown here.
void RunOnOwnStack(std::size_t bytes, const std::function<void()>& work);

}  // namespace sim
