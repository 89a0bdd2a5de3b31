/*
 * Looks for leaked references first, then live allocator blocks, then recorded misuse, and
 * describes only the first kind found. RequireBalanced turns that description into an abort naming
 * the step, and returns quietly when there is none.
 */
#include "fuzz/engine_balance.h"

#include "fuzz/fuzz_failure.h"

std::optional<std::string> Imbalance(memory_engine::Engine& engine) {
  if (engine.OutstandingReferences() != 0) {
    return std::to_string(engine.OutstandingReferences()) + " references not given back";
  }
  if (const std::size_t blocks = engine.Allocator().LiveBlockCount(); blocks != 0) {
    return std::to_string(blocks) + " allocator blocks live";
  }
  const auto problems = engine.Problems();
  if (!problems.empty()) {
    return "the engine saw misuse: " + problems.front();
  }
  return std::nullopt;
}

void RequireBalanced(memory_engine::Engine& engine, const char* step) {
  if (const auto imbalance = Imbalance(engine)) {
    FuzzFailure(*imbalance + " after " + step);
  }
}
