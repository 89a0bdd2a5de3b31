// One virtual hour of a generated level, logs off: every object carries one
// of the module's timed scripts and ten "ControlDevice" links. Half the
// objects are TrapRelayRepeat series that never end, each relaying every 20
// minutes or so to ten TrapRandomTimer objects; a relay restarts a timer, and
// a timer whose random delay runs out first relays to ten series, which only
// lengthen. So timers keep running, a hundred thousand at full size, and
// relays nest one level deep as in real contraptions. What the engine adds to
// each delivered message is set against the module's handler for it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "bench/quiet_engine.h"
#include "bench/timed_script.h"

namespace bench {
namespace {

constexpr char kRelayRepeat[] = "TrapRelayRepeat";
constexpr char kRandomTimer[] = "TrapRandomTimer";
constexpr char kTimedRelayRepeat[] = "Timed TrapRelayRepeat";
constexpr char kTimedRandomTimer[] = "Timed TrapRandomTimer";
constexpr std::int64_t kLinksPerObject = 10;
constexpr std::int64_t kMostLinks = 1000000;
constexpr std::int64_t kHour = 3600000;

// Series run for the whole benchmark; their intervals differ, so relays do
// not arrive in step.
std::string SeriesNote(std::int64_t series) {
  return "repeat=1000000;interval=" + std::to_string(1200000 + (series % 7) * 60000);
}
constexpr char kTimerNote[] = "min_time=300000;max_time=600000";

struct Level {
  explicit Level(std::int64_t links) : objects(static_cast<ObjectId>(links / kLinksPerObject)) {
    engine.SeedRandom(1);
    engine.RegisterClass(kTimedRelayRepeat, &TimedFactory<kRelayRepeat>);
    engine.RegisterClass(kTimedRandomTimer, &TimedFactory<kRandomTimer>);
    // Series are objects 1 to half, timers the rest; each links to ten of
    // the other half, spread over it.
    const ObjectId half = objects / 2;
    const ObjectId stride = std::max<ObjectId>(1, static_cast<ObjectId>(half / kLinksPerObject));
    for (ObjectId object = 1; object <= objects; ++object) {
      engine.CreateObject();
      const bool series = object <= half;
      const ObjectId first = series ? half + 1 : 1;
      const ObjectId index = series ? object - 1 : object - half - 1;
      const ObjectId offset = series ? 0 : stride / 2;
      engine.SetDesignNote(object, series ? SeriesNote(index) : kTimerNote);
      for (std::int64_t link = 0; link < kLinksPerObject; ++link) {
        const auto to = static_cast<ObjectId>(first + (index + offset + link * stride) % half);
        engine.CreateLink("ControlDevice", object, to);
      }
      engine.Attach(object, series ? kTimedRelayRepeat : kTimedRandomTimer);
    }
    for (ObjectId object = 1; object <= objects; ++object) {
      engine.Send(object, "BeginScript");
    }
    for (ObjectId object = 1; object <= half; ++object) {
      engine.Send(object, "TurnOn");
    }
  }
  QuietEngine engine;
  ObjectId objects;
};

void Hour(benchmark::State& state) {
  static const std::unique_ptr<Level> level = std::make_unique<Level>(std::min(MaxItems(), kMostLinks));
  using Clock = std::chrono::steady_clock;
  const std::int64_t callsBefore = Handlers().Calls();
  const std::chrono::nanoseconds handlersBefore = Handlers().Spent();
  const std::size_t engineCallsBefore = level->engine.CallsMade();
  Clock::duration total{0};
  while (state.KeepRunning()) {
    const Clock::time_point start = Clock::now();
    level->engine.Advance(kHour);
    total += Clock::now() - start;
  }
  const auto messages = static_cast<double>(Handlers().Calls() - callsBefore);
  const auto handlers = static_cast<double>((Handlers().Spent() - handlersBefore).count());
  const auto wall = static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(total).count());
  const auto hours = static_cast<double>(state.iterations());
  state.counters["objects"] = level->objects;
  state.counters["links"] = static_cast<double>(level->objects * kLinksPerObject);
  state.counters["scripted"] = level->objects;
  state.counters["messages/hour"] = messages / hours;
  state.counters["engine ns/msg"] = (wall - handlers) / messages;
  state.counters["handler ns/msg"] = handlers / messages;
  state.counters["engine calls/msg"] = static_cast<double>(level->engine.CallsMade() - engineCallsBefore) / messages;
  state.counters["wall s/hour"] = wall / hours / 1e9;
}

// One hour of millions of messages is its own average: it runs once.
BENCHMARK(Hour)->Name("Level/Hour")->Repetitions(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
