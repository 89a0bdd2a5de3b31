// HandleMessage, creation and release of a cScript against the two baselines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/baseline_scripts.h"
#include "bench/relay_names.h"
#include "bench/relay_script.h"
#include "module/class_table.h"

namespace bench {
namespace {

// One contender: its name ends the benchmark's name, and its factory returns an instance holding a
// reference that the benchmark must release.
struct Variant {
  const char* name;
  ScriptFactory factory;
};

IScript* RelayFactory(const char* className, std::int32_t objectId) {
  return ScriptFactoryFor<RelayScript>(className, objectId);
}

// PrintGoals in bench/main.cpp spells these names out in its lookups. Renaming one here without
// changing it there makes its ratios disappear from the report without an error.
constexpr Variant kVariants[] = {
    {"cScript", &RelayFactory},
    {"StaticTable", &BaselineFactory<StaticTableScript>},
    {"HashSwitch", &BaselineFactory<HashSwitchScript>},
};

// Times delivery alone: one instance takes the same message in every iteration, and building and
// releasing it stay outside the loop. The message is passed by pointer and must outlive the run,
// which is why the messages below have static storage.
void HandleMessage(benchmark::State& state, ScriptFactory factory, sScrMsg* message) {
  IScript* script = factory(kRelayScriptName, 42);
  cScrValue reply = EmptyValue();
  while (state.KeepRunning()) {
    // Keeps the answer in use, so the optimizer cannot drop it as an unused value.
    benchmark::DoNotOptimize(script->HandleMessage(message, &reply, 0));
  }
  script->Release();
}

// With another instance of the class alive all along, as in a level: the
// class's handler table lives as long as an instance does.
void CreateRelease(benchmark::State& state, ScriptFactory factory) {
  IScript* neighbour = factory(kRelayScriptName, 41);
  while (state.KeepRunning()) {
    IScript* script = factory(kRelayScriptName, 42);
    benchmark::DoNotOptimize(script);
    script->Release();
  }
  // The counting is done on one extra instance after the timed loop, so reading the heap does not
  // add to the measured time. The neighbour is still alive, so what the class shares between
  // instances is not charged to this one.
  const HeapCount before = CurrentHeap();
  IScript* script = factory(kRelayScriptName, 42);
  const HeapCount built = CurrentHeap();
  // Released only after the second reading; otherwise liveBytes would have fallen again. A
  // baseline script shows 2 allocations here, the instance and the copy of its name.
  script->Release();
  neighbour->Release();
  state.counters["allocs"] = static_cast<double>(built.allocations - before.allocations);
  state.counters["bytes"] = static_cast<double>(built.liveBytes - before.liveBytes);
}

// Every script of the class table, built and released, each beside another
// instance of its class; the counters are those of the most demanding one.
void CreateReleaseClassTable(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(g_ClassCount);
  // Filled before any heap reading, so the vector's own growth does not show up in the counters.
  std::vector<IScript*> neighbours;
  for (std::size_t i = 0; i < rows; ++i) {
    neighbours.push_back(g_ClassTable[i].factory(g_ClassTable[i].className, 41));
  }
  while (state.KeepRunning()) {
    // One iteration builds and releases the whole table, so the reported time is for all rows
    // together, not for one script.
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
    // The two maxima are taken separately, so they may come from different rows. With rows of 2
    // blocks and 300 bytes and of 1 block and 500 bytes, the counters would say 2 and 500.
    allocations = std::max(allocations, built.allocations - before.allocations);
    bytes = std::max(bytes, built.liveBytes - before.liveBytes);
  }
  for (IScript* neighbour : neighbours) {
    neighbour->Release();
  }
  state.counters["allocs"] = static_cast<double>(allocations);
  state.counters["bytes"] = static_cast<double>(bytes);
}

// The real TrapRandomTimer, built by its row of the class table whatever the
// name asked for.
IScript* RandomTimerFactory(const char* /*className*/, std::int32_t objectId) {
  // The row is searched for on each call, so in CreateRelease the search is part of the time
  // measured. The benchmarks use the result directly and therefore need the class table to have
  // this row.
  for (std::size_t i = 0; i < static_cast<std::size_t>(g_ClassCount); ++i) {
    if (std::strcmp(g_ClassTable[i].className, "TrapRandomTimer") == 0) {
      return g_ClassTable[i].factory(g_ClassTable[i].className, objectId);
    }
  }
  return nullptr;
}

constexpr Variant kRandomTimerVariants[] = {
    {"TrapRandomTimer", &RandomTimerFactory},
    {"StaticTable", &BaselineFactory<StaticTableScript>},
    {"HashSwitch", &BaselineFactory<HashSwitchScript>},
};

// Neither baseline lists this name, so they answer 1 and the time is that of a failed lookup.
sScrMsg unhandled(0, 42, "FrobWorldEnd");
// In lower case on purpose of the lookup: it matches "TurnOn" only when case is ignored.
sScrMsg handled(0, 42, "turnon");

// The baselines are built under kRelayScriptName, so this query matches them and they write their
// address to the slot. The slot points into the object itself, so a copy would still write to the
// original's answer.
struct Query : sScrPtrQueryMsg {
  Query() {
    receiver = 42;
    messageName = "ScriptPtrQuery";
    queriedName = kRelayScriptName;
    resultSlot = &answer;
  }
  void* answer = nullptr;
} query;

// What TrapRandomTimer answers without calling the engine: a query for
// another script, another script's timer, and "Sim".
struct OtherQuery : Query {
  // Query's constructor has already filled in the rest. The baselines find their handler, see a
  // name that is not theirs and answer 1, leaving answer null.
  OtherQuery() { queriedName = "TrapRelayRepeat"; }
} otherQuery;

struct OtherTimer : sScrTimerMsg {
  OtherTimer() {
    receiver = 42;
    messageName = "Timer";
    // Neither "TurnOn" nor "TurnOff", so the baselines' OnTimer answers 1 without counting it.
    timerName = "Repeat";
  }
} otherTimer;

struct SimStart : sSimMsg {
  SimStart() {
    receiver = 42;
    messageName = "Sim";
    starting = 1;
  }
} simStart;

// The lambda runs while the program's static objects are initialized, so the benchmarks are known
// before main runs them. The arguments after the function are handed to it after the state; a full
// name reads, for example, "HandleMessage/handled/cScript".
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
  // The same two benchmark functions under another prefix, so these results do not mix with those
  // of the relay script.
  for (const Variant& variant : kRandomTimerVariants) {
    const std::string suffix = std::string("/") + variant.name;
    benchmark::RegisterBenchmark(("RandomTimer/unhandled" + suffix).c_str(), HandleMessage, variant.factory,
                                 &unhandled);
    benchmark::RegisterBenchmark(("RandomTimer/OtherScriptPtrQuery" + suffix).c_str(), HandleMessage, variant.factory,
                                 &otherQuery);
    benchmark::RegisterBenchmark(("RandomTimer/OtherTimer" + suffix).c_str(), HandleMessage, variant.factory,
                                 &otherTimer);
    benchmark::RegisterBenchmark(("RandomTimer/Sim" + suffix).c_str(), HandleMessage, variant.factory, &simStart);
    benchmark::RegisterBenchmark(("RandomTimer/CreateRelease" + suffix).c_str(), CreateRelease, variant.factory);
  }
  benchmark::RegisterBenchmark("CreateRelease/ClassTable", CreateReleaseClassTable);
  return true;
}();

}  // namespace
}  // namespace bench
