#include "sim/sweep/sweep_command.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "sim/report/sweep_page.h"
#include "sim/run/module_source.h"
#include "sim/sweep/sweep_report.h"
#include "sim/sweep/sweep_run.h"
#include "sim/sweep/sweep_workers.h"
#include "sim/text/share.h"

namespace sim {

namespace {

constexpr int kPassed = 0;
constexpr int kFailed = 1;
constexpr int kCannotRun = 2;
// The report keeps some tens of bytes per run and expectation until the end
// (its percentiles need every time), so the runs are bounded: a million runs
// of a level with ten expectations hold a few hundred MB.
constexpr std::uint32_t kMostRuns = 1000000;

struct Runs {
  std::vector<std::string> what;
  std::vector<RunOutcome> outcomes;
  std::vector<std::string> incomplete;  // the workers that did not do their share, and why
};

int RunAsWorker(const Level& level, const SweepOptions& options, std::uint32_t firstSeed) {
  std::string error;
  const auto module = OpenModule(options.modulePath, error);
  if (!module) {
    std::cerr << "tolvane-sim: " << error << '\n';
    return kCannotRun;
  }
  EndWithParent();
  // Each run's line goes out as it ends, so that the parent has the runs that
  // finished should this worker die, and a worker whose parent is gone ends
  // at its next line.
  std::vector<std::string> what;
  bool first = true;
  RunSeedsInTurn(level, module->Entry(), firstSeed, options.runs, options.engineCalls, what,
                 [&](const RunOutcome& outcome) {
                   if (first) {
                     std::cout << nlohmann::ordered_json(what).dump() << '\n';
                     first = false;
                   }
                   std::cout << OutcomeLine(outcome) << std::endl;
                 });
  return std::cout ? kPassed : kCannotRun;
}

// What one worker answers, line by line as it comes: the expectations'
// words, then one line per run. Broken once a line is not what it should be.
struct WorkerAnswer {
  bool whatRead = false;
  bool broken = false;
  std::vector<std::string> what;
  std::vector<RunOutcome> outcomes;

  void Take(std::string_view line, std::size_t expectations) {
    if (broken) {
      return;
    }
    if (!whatRead) {
      const auto words = nlohmann::ordered_json::parse(line, nullptr, false);
      broken = !words.is_array();
      if (!broken) {
        what = words.get<std::vector<std::string>>();
        whatRead = true;
      }
      return;
    }
    auto outcome = ParseOutcomeLine(line, expectations);
    broken = !outcome;
    if (outcome) {
      outcomes.push_back(std::move(*outcome));
    }
  }
};

// The runs split into `jobs` consecutive shares of seeds, one worker each.
// Each run's line is read while the workers go on, and the shares are put
// back in the order of their seeds.
std::optional<Runs> RunInWorkers(const std::string& file, const Level& level, const SweepOptions& options,
                                 std::uint32_t firstSeed, unsigned jobs) {
  std::vector<std::vector<std::string>> arguments;
  std::vector<std::uint32_t> shares;
  std::vector<std::uint32_t> firstSeeds;
  for (unsigned job = 0; job < jobs; ++job) {
    const auto begin = static_cast<std::uint32_t>(std::uint64_t{options.runs} * job / jobs);
    const auto end = static_cast<std::uint32_t>(std::uint64_t{options.runs} * (job + 1) / jobs);
    std::vector<std::string> words;
    if (!options.modulePath.empty()) {
      words = {"--module", options.modulePath};
    }
    for (const std::string& word :
         {std::string("sweep"), file, std::string("--worker"), std::string("--runs"), std::to_string(end - begin),
          std::string("--first-seed"), std::to_string(firstSeed + begin), std::string("--max-engine-calls"),
          std::to_string(options.engineCalls)}) {
      words.push_back(word);
    }
    if (options.force) {
      words.emplace_back("--force");
    }
    arguments.push_back(std::move(words));
    shares.push_back(end - begin);
    firstSeeds.push_back(firstSeed + begin);
  }
  std::vector<WorkerAnswer> answers(jobs);
  for (unsigned job = 0; job < jobs; ++job) {
    answers[job].outcomes.reserve(shares[job]);
  }
  const std::size_t expectations = level.expectations.size();
  const std::vector<std::string> ends =
      RunWorkers(arguments, [&](std::size_t job, std::string_view line) { answers[job].Take(line, expectations); });
  Runs runs;
  runs.outcomes.reserve(options.runs);
  for (unsigned job = 0; job < jobs; ++job) {
    WorkerAnswer& answer = answers[job];
    if (!ends[job].empty() || answer.broken || answer.outcomes.size() != shares[job]) {
      const std::string how = !ends[job].empty() ? ends[job] : "answered with something else than runs";
      runs.incomplete.push_back(
          "worker " + std::to_string(job + 1) + " of " + std::to_string(jobs) + " (seeds " +
          std::to_string(firstSeeds[job]) + " to " + std::to_string(firstSeeds[job] + shares[job] - 1) + ") " + how +
          " after " + std::to_string(answer.outcomes.size()) + " of its " + std::to_string(shares[job]) + " runs");
    }
    if (runs.what.empty()) {
      runs.what = std::move(answer.what);
    }
    std::move(answer.outcomes.begin(), answer.outcomes.end(), std::back_inserter(runs.outcomes));
  }
  return runs;
}

std::optional<Runs> RunHere(const Level& level, const SweepOptions& options, std::uint32_t firstSeed) {
  std::string error;
  const auto module = OpenModule(options.modulePath, error);
  if (!module) {
    std::cerr << "tolvane-sim: " << error << '\n';
    return std::nullopt;
  }
  Runs runs;
  runs.outcomes = RunSeeds(level, module->Entry(), firstSeed, options.runs, options.engineCalls, runs.what);
  return runs;
}

}  // namespace

int Sweep(const std::string& file, const Level& level, const SweepOptions& options) {
  const std::uint32_t firstSeed = options.firstSeed.value_or(level.seed.value_or(0));
  if (options.worker) {
    return RunAsWorker(level, options, firstSeed);
  }
  if (options.runs == 0 || options.runs > kMostRuns) {
    std::cerr << "tolvane-sim: --runs must be from 1 to " << kMostRuns << "\n";
    return kCannotRun;
  }
  // Seeds are 32-bit: a sweep that would wrap round to seed 0 repeats none
  // of its own but reports seeds it did not run.
  if (std::uint64_t{firstSeed} + options.runs - 1 > std::numeric_limits<std::uint32_t>::max()) {
    std::cerr << "tolvane-sim: " << options.runs << " runs from seed " << firstSeed << " go past the last seed, "
              << std::numeric_limits<std::uint32_t>::max() << "; give an earlier --first-seed or fewer --runs\n";
    return kCannotRun;
  }
  std::optional<Rate> minRate;
  if (!options.minRate.empty()) {
    const auto share = ParseShare(options.minRate);
    if (share) {
      minRate = Rate{*share};
    } else {
      std::cerr << "tolvane-sim: --min-rate " << options.minRate
                << " is not a rate; write a fraction from 0 to 1 (0.95) or a percentage (95%)\n";
      return kCannotRun;
    }
  }
  // The page's file is opened first: a path that cannot be written is found
  // before the runs. Binary, so that both builds write the same bytes.
  std::ofstream page;
  if (!options.html.empty()) {
    page.open(options.html, std::ios::binary | std::ios::trunc);
    if (!page) {
      std::cerr << "tolvane-sim: --html " << options.html << " cannot be written\n";
      return kCannotRun;
    }
  }
  const unsigned jobs = std::min<unsigned>(options.jobs.value_or(ProcessorCount()), options.runs);
  const auto runs =
      jobs <= 1 ? RunHere(level, options, firstSeed) : RunInWorkers(file, level, options, firstSeed, jobs);
  if (!runs) {
    return kCannotRun;
  }
  for (const std::string& line : runs->incomplete) {
    std::cerr << "tolvane-sim: " << line << '\n';
  }
  if (runs->outcomes.empty()) {
    return kCannotRun;
  }
  SweepSummary summary = Summarise(file, level, runs->outcomes, runs->what, firstSeed, minRate);
  summary.forced = options.force;
  summary.modulePath = options.modulePath;
  if (!options.program.empty()) {
    summary.program = options.program;
  }
  summary.plannedRuns = options.runs;
  if (options.engineCalls != kEngineCallsByDefault) {
    summary.runOptions = " --max-engine-calls " + std::to_string(options.engineCalls);
  }
  summary.incomplete = runs->incomplete;
  summary.passed = summary.passed && summary.incomplete.empty();
  if (options.json) {
    std::cout << SweepJson(summary).dump(2) << '\n';
  } else {
    PrintSweep(summary, std::cout);
  }
  if (page.is_open()) {
    WriteSweepPage(SweepJson(summary), page);
    page.close();
    if (!page) {
      std::cerr << "tolvane-sim: writing " << options.html << " failed\n";
      return kCannotRun;
    }
  }
  if (!summary.incomplete.empty()) {
    return kCannotRun;
  }
  return summary.passed ? kPassed : kFailed;
}

}  // namespace sim
