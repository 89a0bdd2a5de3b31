// The in-memory engine as a long run keeps it, and the largest world the
// engine benchmarks build.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "memory_engine/memory_engine.h"
#include "module/script_module.h"

namespace bench {

// Neither log is kept.
struct QuietEngine : memory_engine::Engine {
  QuietEngine() : Engine(&ScriptModuleInit) {
    KeepCalls(false);
    KeepEffects(false);
  }
};

// TOLVANE_BENCH_MAX_ITEMS, or a million; bench_smoke sets it low to keep its
// worlds small.
inline std::int64_t MaxItems() {
  const char* limit = std::getenv("TOLVANE_BENCH_MAX_ITEMS");
  return limit != nullptr ? std::atoll(limit) : 1000000;
}

}  // namespace bench
