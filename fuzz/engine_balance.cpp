/*
 * Reduces the engine's imbalance lines to the first, which RequireBalanced joins with the step's
 * name and aborts on.
 */
#include "fuzz/engine_balance.h"

#include <vector>

#include "fuzz/fuzz_failure.h"

std::optional<std::string> Imbalance(memory_engine::Engine& engine) {
  const std::vector<std::string> lines = engine.Imbalances().Lines(false);
  // Further imbalances go unreported; nullopt means none.
  return lines.empty() ? std::nullopt : std::optional<std::string>(lines.front());
}

void RequireBalanced(memory_engine::Engine& engine, const char* step) {
  if (const auto imbalance = Imbalance(engine)) {
    FuzzFailure(*imbalance + " after " + step);
  }
}
