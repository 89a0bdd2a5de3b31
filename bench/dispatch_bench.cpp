// HandleMessage, creation and release of a cScript against the two baselines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "bench/allocation_counter.h"
#include "bench/baseline_scripts.h"
#include "bench/relay_names.h"
#include "bench/relay_script.h"
#include "module/class_table.h"

namespace bench {
namespace {

// The name becomes the last part of the benchmark's name, and PrintGoals in bench/main.cpp looks
// results up by it, so the two must agree.
struct Variant {
  const char* name;
  ScriptFactory factory;
};

IScript* RelayFactory(const char* className, std::int32_t objectId) {
  return ScriptFactoryFor<RelayScript>(className, objectId);
}

constexpr Variant kVariants[] = {
    {"cScript", &RelayFactory},
    {"StaticTable", &BaselineFactory<StaticTableScript>},
    {"HashSwitch", &BaselineFactory<HashSwitchScript>},
};

void HandleMessage(benchmark::State& state, ScriptFactory factory, sScrMsg* message) {
  // The script is built and released outside the loop, so only message handling is timed.
  IScript* script = factory(kRelayScriptName, 42);
  cScrValue reply = EmptyValue();
  while (state.KeepRunning()) {
    // DoNotOptimize keeps the answer in use, so the compiler cannot drop the call.
    benchmark::DoNotOptimize(script->HandleMessage(message, &reply, 0));
  }
  script->Release();
}

void CreateRelease(benchmark::State& state, ScriptFactory factory) {
  while (state.KeepRunning()) {
    IScript* script = factory(kRelayScriptName, 42);
    benchmark::DoNotOptimize(script);
    script->Release();
  }
  // The counters come from one more instance built after the timed loop, so reading the tally
  // costs the timing nothing.
  const HeapCount before = CurrentHeap();
  IScript* script = factory(kRelayScriptName, 42);
  // This copy must be taken before Release, or liveBytes would no longer include the instance.
  const HeapCount built = CurrentHeap();
  script->Release();
  state.counters["allocs"] = static_cast<double>(built.allocations - before.allocations);
  state.counters["bytes"] = static_cast<double>(built.liveBytes - before.liveBytes);
}

// Every script of the class table, built and released; the counters are
// those of the most demanding one.
void CreateReleaseClassTable(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(g_ClassCount);
  // One iteration covers the whole class table, so the reported time is for all rows together, not
  // for one script.
  while (state.KeepRunning()) {
    for (std::size_t i = 0; i < rows; ++i) {
      IScript* script = g_ClassTable[i].factory(g_ClassTable[i].className, 42);
      benchmark::DoNotOptimize(script);
      script->Release();
    }
  }
  std::int64_t allocations = 0;
  std::int64_t bytes = 0;
  for (std::size_t i = 0; i < rows; ++i) {
    const HeapCount before = CurrentHeap();
    IScript* script = g_ClassTable[i].factory(g_ClassTable[i].className, 42);
    const HeapCount built = CurrentHeap();
    script->Release();
    // The two maxima are taken separately and may come from different classes: one script with 2
    // blocks and 50 bytes and another with 1 block and 90 bytes report 2 and 90.
    allocations = std::max(allocations, built.allocations - before.allocations);
    bytes = std::max(bytes, built.liveBytes - before.liveBytes);
  }
  state.counters["allocs"] = static_cast<double>(allocations);
  state.counters["bytes"] = static_cast<double>(bytes);
}

// The baselines do not list this name, so their Find returns null and the answer is 1.
sScrMsg unhandled(0, 42, "FrobWorldEnd");
// Lower case on purpose of the match: the baselines list "TurnOn", so finding it needs the
// case-insensitive path.
sScrMsg handled(0, 42, "turnon");

// Asks for the name the scripts are built with, so the baselines take the matching branch and
// write answer in each iteration.
struct Query : sScrPtrQueryMsg {
  Query() {
    receiver = 42;
    messageName = "ScriptPtrQuery";
    queriedName = kRelayScriptName;
    resultSlot = &answer;
  }
  void* answer = nullptr;
} query;

// Runs during static initialization, before main starts the benchmarks. The messages are defined
// above it and live as long as the program, so the registered pointers stay valid.
const bool registered = [] {
  for (const Variant& variant : kVariants) {
    const std::string suffix = std::string("/") + variant.name;
    benchmark::RegisterBenchmark(("HandleMessage/unhandled" + suffix).c_str(), HandleMessage, variant.factory,
                                 &unhandled);
    benchmark::RegisterBenchmark(("HandleMessage/handled" + suffix).c_str(), HandleMessage, variant.factory, &handled);
    benchmark::RegisterBenchmark(("HandleMessage/ScriptPtrQuery" + suffix).c_str(), HandleMessage, variant.factory,
                                 &query);
    benchmark::RegisterBenchmark(("CreateRelease" + suffix).c_str(), CreateRelease, variant.factory);
  }
  benchmark::RegisterBenchmark("CreateRelease/ClassTable", CreateReleaseClassTable);
  return true;
}();

}  // namespace
}  // namespace bench
