// Deliveries with the effect log on, as tests and the simulator run: their
// time, and the heap bytes each one adds to the log.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/allocation_counter.h"
#include "bench/baseline_scripts.h"
#include "memory_engine/memory_engine.h"
#include "module/script_module.h"

namespace bench {
namespace {

constexpr char kQuiet[] = "Quiet";
// A power of two, so the log's list of entries is full, not half empty, when
// its bytes are counted.
constexpr std::int64_t kBatch = 16384;

void LoggedDeliver(benchmark::State& state) {
  memory_engine::Engine engine(&ScriptModuleInit);
  engine.KeepCalls(false);
  engine.RegisterClass(kQuiet, &BaselineFactory<StaticTableScript>);
  const ObjectId receiver = engine.CreateObject("Receiver");
  engine.Attach(receiver, kQuiet);
  engine.ClearEffects();
  const HeapCount before = CurrentHeap();
  for (std::int64_t i = 0; i < kBatch; ++i) {
    engine.Send(receiver, "TurnOn");
  }
  const double bytesPerMessage =
      static_cast<double>(CurrentHeap().liveBytes - before.liveBytes) / static_cast<double>(kBatch);
  std::int64_t logged = kBatch;
  while (state.KeepRunning()) {
    if (logged == kBatch) {
      state.PauseTiming();
      engine.ClearEffects();
      logged = 0;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(engine.Send(receiver, "TurnOn"));
    ++logged;
  }
  state.counters["bytes/message"] = bytesPerMessage;
}

BENCHMARK(LoggedDeliver)->Name("EffectLog/Deliver");

}  // namespace
}  // namespace bench
