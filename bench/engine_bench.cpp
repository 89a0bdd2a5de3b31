// The in-memory engine's operations on worlds of growing size. Each world is
// built once per size and kept while the benchmarks of that size run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/baseline_scripts.h"
#include "bench/quiet_engine.h"
#include "memory_engine/memory_engine.h"

namespace bench {
namespace {

// ObjectWorld registers and attaches its scripts under this name, and InstanceOf looks them up by
// it.
constexpr char kQuiet[] = "Quiet";
constexpr std::int32_t kLinksPerObject = 4;

// The link and the pending timer with only the fields they must hold.
struct BareLink {
  LinkId id;
  std::int32_t flavor;
  ObjectId source;
  ObjectId dest;
  std::optional<std::string> data;
};
using BareTimer = memory_engine::TimerInfo;

// A world of n links, each source and each destination holding four.
struct LinkWorld {
  // For 1000 links this makes 250 objects, with ids from 1 to 250.
  explicit LinkWorld(std::int64_t n) : objects(static_cast<ObjectId>(n / kLinksPerObject)) {
    // The engine member already exists here, so its own starting memory is not charged to the
    // links.
    const HeapCount before = CurrentHeap();
    for (std::int64_t i = 0; i < n; ++i) {
      // The division keeps four links in a row on one source, while the remainder spreads the
      // destinations. With 1000 links, links 0 to 3 leave object 1 for objects 1 to 4, and object
      // 1 is the destination of links 0, 250, 500 and 750.
      engine.CreateLink("ControlDevice", static_cast<ObjectId>(1 + i / kLinksPerObject),
                        static_cast<ObjectId>(1 + i % objects));
    }
    bytesPerLink = static_cast<double>(CurrentHeap().liveBytes - before.liveBytes) / static_cast<double>(n);
  }
  QuietEngine engine;
  ObjectId objects;
  double bytesPerLink;
};

// n timers pending far in the future, all on one object without scripts.
struct TimerWorld {
  explicit TimerWorld(std::int64_t n) {
    cScrValue data = EmptyValue();
    const HeapCount before = CurrentHeap();
    for (std::int64_t i = 0; i < n; ++i) {
      // Each timer gets a smaller time than the one before, from 2000000000 down to 1999000001 for
      // a million timers. The values fit 32 bits and stay far from the short times the benchmarks
      // use.
      engine.Host().ScheduleMessage(1, "Far", static_cast<std::int32_t>(2000000000 - i), 0, &data);
    }
    bytesPerTimer = static_cast<double>(CurrentHeap().liveBytes - before.liveBytes) / static_cast<double>(n);
  }
  QuietEngine engine;
  double bytesPerTimer;
};

// n named objects, each with one script instance.
struct ObjectWorld {
  explicit ObjectWorld(std::int64_t n) {
    // The class must be known by name before Attach can use it below.
    engine.RegisterClass(kQuiet, &BaselineFactory<StaticTableScript>);
    for (std::int64_t i = 0; i < n; ++i) {
      // names and ids grow together, so one index picks the same object in both.
      names.push_back("Object" + std::to_string(i));
      ids.push_back(engine.CreateObject(names.back()));
      engine.Attach(ids.back(), kQuiet);
    }
  }
  QuietEngine engine;
  std::vector<std::string> names;
  std::vector<ObjectId> ids;
};

// The statics exist once per World type, so a link, a timer and an object world can be alive
// together, but only one size of each. The returned reference is good until the next call for the
// same type with another size.
template <class World>
World& WorldOf(std::int64_t n) {
  static std::unique_ptr<World> world;
  static std::int64_t size = -1;
  if (size != n) {
    // Frees the old world before the new one is built; the assignment alone would hold both in
    // memory for a while.
    world.reset();
    world = std::make_unique<World>(n);
    size = n;
  }
  return *world;
}

// Visits the items in turn, as a level's objects are touched one after the
// other; the worlds are far larger than the caches all the same.
class Picker {
public:
  // The count must be above zero, as Next divides by it.
  explicit Picker(std::int64_t count) : count(count) {}
  std::int64_t Next() {
    // The first index is 1 and 0 comes at the end of the round: a count of 3 gives 1, 2, 0, 1.
    at = (at + 1) % count;
    return at;
  }

private:
  std::int64_t count;
  std::int64_t at = 0;
};

void LinksFrom(benchmark::State& state) {
  LinkWorld& world = WorldOf<LinkWorld>(state.range(0));
  Picker pick(world.objects);
  while (state.KeepRunning()) {
    // Object ids start at 1 and the picker's indexes at 0, hence the added one.
    benchmark::DoNotOptimize(world.engine.Links("ControlDevice", static_cast<ObjectId>(1 + pick.Next())));
  }
  state.counters["bytes/link"] = world.bytesPerLink;
  // PrintGoals divides bytes/link by this size to show the engine's overhead per link.
  state.counters["bare"] = sizeof(BareLink);
}

void LinksTo(benchmark::State& state) {
  LinkWorld& world = WorldOf<LinkWorld>(state.range(0));
  Picker pick(world.objects);
  while (state.KeepRunning()) {
    benchmark::DoNotOptimize(world.engine.Links("ControlDevice", 0, static_cast<ObjectId>(1 + pick.Next())));
  }
}

void CreateDestroyLink(benchmark::State& state) {
  LinkWorld& world = WorldOf<LinkWorld>(state.range(0));
  Picker pick(world.objects);
  while (state.KeepRunning()) {
    const auto object = static_cast<ObjectId>(1 + pick.Next());
    // The new link is destroyed in the same iteration, so the shared world still holds its n links
    // for the benchmarks that follow.
    world.engine.DestroyLink(world.engine.CreateLink("ControlDevice", object, object));
  }
}

void TimerFires(benchmark::State& state) {
  TimerWorld& world = WorldOf<TimerWorld>(state.range(0));
  cScrValue data = EmptyValue();
  while (state.KeepRunning()) {
    // The timer is due at once and the step of 1 lets it fire, while the n far timers stay
    // pending. The loop thus measures firing one timer among many, and the number pending does not
    // change.
    world.engine.Host().ScheduleMessage(1, "Near", 0, 0, &data);
    world.engine.Advance(1);
  }
  state.counters["bytes/timer"] = world.bytesPerTimer;
  state.counters["bare"] = sizeof(BareTimer);
}

void TimerCancelled(benchmark::State& state) {
  TimerWorld& world = WorldOf<TimerWorld>(state.range(0));
  cScrValue data = EmptyValue();
  while (state.KeepRunning()) {
    // The clock does not move in this loop, so the timer is still pending when it is cancelled,
    // and the world is left with its n timers.
    world.engine.Host().CancelTimer(world.engine.Host().ScheduleMessage(1, "Near", 10, 0, &data));
  }
}

void Deliver(benchmark::State& state) {
  ObjectWorld& world = WorldOf<ObjectWorld>(state.range(0));
  Picker pick(state.range(0));
  while (state.KeepRunning()) {
    // StaticTableScript has no entry for "Nothing", so the script's part is one failed table
    // search and the rest of the time is the engine's delivery.
    benchmark::DoNotOptimize(world.engine.Send(world.ids[static_cast<std::size_t>(pick.Next())], "Nothing"));
  }
}

void InstanceOf(benchmark::State& state) {
  ObjectWorld& world = WorldOf<ObjectWorld>(state.range(0));
  Picker pick(state.range(0));
  while (state.KeepRunning()) {
    benchmark::DoNotOptimize(world.engine.Instance(world.ids[static_cast<std::size_t>(pick.Next())], kQuiet));
  }
}

void FindNamed(benchmark::State& state) {
  ObjectWorld& world = WorldOf<ObjectWorld>(state.range(0));
  Picker pick(state.range(0));
  while (state.KeepRunning()) {
    // The names were built with the world, so no string is put together inside the timed loop.
    benchmark::DoNotOptimize(world.engine.FindNamed(world.names[static_cast<std::size_t>(pick.Next())]));
  }
}

const bool registered = [] {
  using Operation = void (*)(benchmark::State&);
  const std::pair<const char*, Operation> operations[] = {
      {"Engine/LinksFrom", LinksFrom},
      {"Engine/LinksTo", LinksTo},
      {"Engine/CreateDestroyLink", CreateDestroyLink},
      {"Engine/TimerFires", TimerFires},
      {"Engine/TimerCancelled", TimerCancelled},
      {"Engine/Deliver", Deliver},
      {"Engine/InstanceOf", InstanceOf},
      {"Engine/FindNamed", FindNamed},
  };
  // Size by size, so each world is built once.
  for (std::int64_t items = 1000; items <= MaxItems(); items *= 10) {
    for (const auto& [name, operation] : operations) {
      // The library appends the argument to the name, giving "Engine/LinksFrom/1000"; PrintScaling
      // and PrintGoals look up exactly that form.
      benchmark::RegisterBenchmark(name, operation)->Arg(items);
    }
  }
  return true;
}();

}  // namespace
}  // namespace bench
