// Runs the benchmarks, then prints the ratios they exist for next to their
// goals. The ratios only inform: nothing here fails on a slow machine.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// What is kept of one benchmark: CPU time per iteration, in nanoseconds whatever unit it was
// reported in, and its counters by name.
struct Result {
  double ns = 0;
  std::map<std::string, double> counters;
};

// Keeps each benchmark's time per iteration, the median when repeated.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
  // Passes the runs on to the console first, then files them by name for the tables printed at the
  // end. Without repetitions the single run is kept; with them, the median replaces the single
  // runs.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      // The other aggregates, such as mean and standard deviation, would overwrite the median,
      // since they are filed under the same name.
      if (run.run_type == Run::RT_Aggregate && !median) {
        continue;
      }
      const std::string name = run.run_name.str();
      // Once a median is stored, a single run of that name no longer replaces it.
      if (!median && medians.count(name) != 0) {
        continue;
      }
      if (median) {
        medians[name] = true;
      }
      Result& result = results[name];
      // The time comes in the run's own unit. Level/Hour reports milliseconds, so 5 becomes 5e6
      // ns; without this, ratios between benchmarks of different units would be meaningless.
      result.ns = run.GetAdjustedCPUTime() * NanosecondsPer(run.time_unit);
      for (const auto& [counter, value] : run.counters) {
        result.counters[counter] = value.value;
      }
    }
  }

  // Null when the benchmark did not run, for example because a filter on the command line left it
  // out. The printing functions rely on this to skip rows or show a dash.
  const Result* Find(const std::string& name) const {
    const auto found = results.find(name);
    return found != results.end() ? &found->second : nullptr;
  }

private:
  static double NanosecondsPer(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond:
        return 1e9;
      case benchmark::kMillisecond:
        return 1e6;
      case benchmark::kMicrosecond:
        return 1e3;
      case benchmark::kNanosecond:
        break;
    }
    return 1;
  }

  std::map<std::string, Result> results;
  // Names whose median is stored; only the presence of a key is tested.
  std::map<std::string, bool> medians;
};

void PrintGoal(const std::string& what, double measured, double limit) {
  // A value equal to the limit meets the goal. NaN, as from 0 divided by 0, compares false and
  // prints as not met.
  std::printf("  %-52s %10.2f  goal <= %-6.2f %s\n", what.c_str(), measured, limit,
              measured <= limit ? "met" : "NOT MET");
}

void PrintInfo(const CollectingReporter& results, const std::string& what, const std::string& measured,
               const std::string& baseline) {
  const Result* a = results.Find(measured);
  const Result* b = results.Find(baseline);
  // Prints no line when either benchmark is absent or the baseline took no measurable time, which
  // would mean dividing by zero.
  if (a != nullptr && b != nullptr && b->ns > 0) {
    std::printf("  %-52s %10.2f  (for reference)\n", what.c_str(), a->ns / b->ns);
  }
}

void PrintRatio(const CollectingReporter& results, const std::string& what, const std::string& measured,
                const std::string& baseline, double limit) {
  const Result* a = results.Find(measured);
  const Result* b = results.Find(baseline);
  if (a != nullptr && b != nullptr && b->ns > 0) {
    // With 24 ns measured against a baseline of 20 ns the ratio is 1.20, which meets a limit of
    // 1.3.
    PrintGoal(what, a->ns / b->ns, limit);
  }
}

// Checks a counter instead of a time, either as it stands or divided by a second counter of the
// same benchmark. A missing benchmark or counter prints nothing.
void PrintCounter(const CollectingReporter& results, const std::string& what, const std::string& name,
                  const std::string& counter, const std::string& divisor, double limit) {
  const Result* result = results.Find(name);
  if (result == nullptr || result->counters.count(counter) == 0) {
    return;
  }
  const double value = result->counters.at(counter);
  // A named divisor must be reported by the same benchmark, because at() throws when it is absent.
  // With 80 bytes per item and a bare record of 40, the value is 2.00.
  const double by = divisor.empty() ? 1 : result->counters.at(divisor);
  PrintGoal(what, value / by, limit);
}

// Each is the middle part of a name such as "Engine/Deliver/1000", so the spelling must match the
// registered benchmarks. The scaling table and the goals both go through this list.
const char* const kOperations[] = {"LinksFrom",      "LinksTo", "CreateDestroyLink", "TimerFires",
                                   "TimerCancelled", "Deliver", "InstanceOf",        "FindNamed"};

// Time per operation by world size, and the largest size against 1k.
void PrintScaling(const CollectingReporter& results) {
  std::printf("\nEngine operations, ns per operation by number of items:\n");
  std::printf("  %-20s %10s %10s %10s %10s\n", "operation", "1k", "10k", "100k", "1M");
  for (const char* operation : kOperations) {
    std::printf("  %-20s", operation);
    // In the order of the column headings above. The sizes are text because they are part of the
    // benchmark names.
    for (const char* size : {"1000", "10000", "100000", "1000000"}) {
      const Result* result = results.Find(std::string("Engine/") + operation + "/" + size);
      if (result != nullptr) {
        std::printf(" %10.0f", result->ns);
      } else {
        // Holds the column's width, so the sizes after a missing one stay under their headings.
        std::printf(" %10s", "-");
      }
    }
    std::printf("\n");
  }
}

// The largest world size above 1000 that the benchmark ran at; "" when none.
std::string LargestSize(const CollectingReporter& results, const std::string& base) {
  std::string largest;
  // Goes upwards, so the last size found is the largest. If 10000 and 100000 ran but 1000000 did
  // not, the answer is "100000".
  for (const char* size : {"10000", "100000", "1000000"}) {
    if (results.Find(base + size) != nullptr) {
      largest = size;
    }
  }
  return largest;
}

// The library adds "repeats:1" to the name because the benchmark is registered with
// Repetitions(1); without that part the lookup would find nothing.
constexpr char kLevelHour[] = "Level/Hour/repeats:1";

// What the whole-level run was and what it measured.
void PrintLevel(const CollectingReporter& results) {
  const Result* level = results.Find(kLevelHour);
  if (level == nullptr) {
    return;
  }
  // The counters are read with at(), which throws on a missing one, so those named here must stay
  // in step with the ones Hour sets in bench/level_bench.cpp.
  const auto& counters = level->counters;
  std::printf("\nLevel, one virtual hour (%.0f objects, %.0f links, %.0f scripted, logs off):\n",
              counters.at("objects"), counters.at("links"), counters.at("scripted"));
  const std::pair<const char*, const char*> rows[] = {
      {"messages delivered", "messages/hour"},
      {"engine overhead per message, ns", "engine ns/msg"},
      {"HandleMessage per message, ns (services it calls included)", "handler ns/msg"},
      {"calls into the engine per message", "engine calls/msg"},
      {"wall time, s", "wall s/hour"},
  };
  for (const auto& [what, counter] : rows) {
    std::printf("  %-62s %12.2f\n", what, counters.at(counter));
  }
}

void PrintGoals(const CollectingReporter& results) {
  std::printf("\nGoals (ratios of medians from this run):\n");
  for (const char* message : {"unhandled", "handled", "ScriptPtrQuery"}) {
    // Builds the names that bench/dispatch_bench.cpp registers: the group, the message, then the
    // variant.
    const std::string prefix = std::string("HandleMessage/") + message + "/";
    PrintRatio(results, "HandleMessage " + std::string(message) + " / hash switch", prefix + "cScript",
               prefix + "HashSwitch", 1.3);
    PrintInfo(results, "HandleMessage " + std::string(message) + " / static table", prefix + "cScript",
              prefix + "StaticTable");
  }
  PrintRatio(results, "create and release / static table", "CreateRelease/cScript", "CreateRelease/StaticTable", 2);
  for (const char* message : {"unhandled", "OtherScriptPtrQuery", "OtherTimer", "Sim"}) {
    const std::string prefix = std::string("RandomTimer/") + message + "/";
    PrintRatio(results, "TrapRandomTimer " + std::string(message) + " / hash switch", prefix + "TrapRandomTimer",
               prefix + "HashSwitch", 1.3);
  }
  PrintRatio(results, "TrapRandomTimer create and release / static table", "RandomTimer/CreateRelease/TrapRandomTimer",
             "RandomTimer/CreateRelease/StaticTable", 2);
  // Here the counter itself is the measure. The limit of 2 leaves room for the instance and one
  // more block, which is what the baselines take.
  PrintCounter(results, "heap allocations per instance (relay script)", "CreateRelease/cScript", "allocs", "", 2);
  PrintCounter(results, "heap allocations per instance (class table, most)", "CreateRelease/ClassTable", "allocs", "",
               2);
  // A limit of 0 means that a single allocation already misses the goal.
  PrintCounter(results, "ParseParamInt allocations without '$' values", "ParseParamInt/no quest variable", "allocs", "",
               0);
  for (const char* operation : kOperations) {
    const std::string base = std::string("Engine/") + operation + "/";
    const std::string largest = LargestSize(results, base);
    // When nothing above 1000 ran, as with a low item limit, there is no growth to judge and the
    // line is left out.
    if (!largest.empty()) {
      // From 1000 to 1000000 items the count grows a thousandfold, yet the time per operation may
      // only triple, so a cost in step with the world's size misses this goal.
      PrintRatio(results, std::string(operation) + " at " + largest + " / at 1000", base + largest, base + "1000", 3);
    }
  }
  const std::string links = LargestSize(results, "Engine/LinksFrom/");
  if (!links.empty()) {
    // The benchmark supplies both numbers, the bytes per link and the size of a bare record, so
    // the goal is a ratio and not a fixed number of bytes.
    PrintCounter(results, "bytes per link at " + links + " / bare record", "Engine/LinksFrom/" + links, "bytes/link",
                 "bare", 2);
  }
  const std::string timers = LargestSize(results, "Engine/TimerFires/");
  if (!timers.empty()) {
    PrintCounter(results, "bytes per pending timer at " + timers + " / bare record", "Engine/TimerFires/" + timers,
                 "bytes/timer", "bare", 2);
  }
  PrintCounter(results, "level hour: engine overhead / HandleMessage", kLevelHour, "engine ns/msg", "handler ns/msg",
               10);
  // The digits are the indexes into kLevels in bench/sweep_bench.cpp, so reordering that array
  // would put the wrong label on these lines. The first pair spells out its type so that the
  // list's element type can be deduced.
  for (const auto& [level, name] : {std::pair<const char*, const char*>{"0", "vault"}, {"1", "36-object keep"}}) {
    PrintRatio(results, std::string("sweep: per run / the run alone (") + name + ")",
               std::string("Sweep/PerRun/level:") + level, std::string("Sweep/RunAlone/level:") + level, 1.2);
    const Result* perRun = results.Find(std::string("Sweep/PerRun/level:") + level);
    if (perRun != nullptr && perRun->ns > 0) {
      // Turns time per run into a rate: 250000 ns per run gives 4000 runs per second.
      std::printf("  %-52s %10.0f  (for reference)\n",
                  (std::string("sweep: runs per second, one job (") + name + ")").c_str(), 1e9 / perRun->ns);
    }
  }
  const Result* logged = results.Find("EffectLog/Deliver");
  if (logged != nullptr && logged->counters.count("bytes/message") != 0) {
    std::printf("  %-52s %10.2f  (for reference)\n", "effect log heap bytes per delivered message",
                logged->counters.at("bytes/message"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Takes the library's own flags out of argv, so whatever is left is unknown and ends the program
  // with 1 before a benchmark runs.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  CollectingReporter reporter;
  // Fills the reporter, so it has to come before the three tables, which only read what was
  // collected.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintScaling(reporter);
  PrintLevel(reporter);
  PrintGoals(reporter);
  return 0;
}
