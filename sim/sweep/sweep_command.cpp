#include "sim/sweep/sweep_command.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "sim/report/sweep_page.h"
#include "sim/run/module_source.h"
#include "sim/sweep/sweep_report.h"
#include "sim/sweep/sweep_run.h"
#include "sim/sweep/sweep_workers.h"

namespace sim {

namespace {

constexpr int kPassed = 0;
constexpr int kFailed = 1;
constexpr int kCannotRun = 2;

struct Runs {
  std::vector<std::string> what;
  std::vector<RunOutcome> outcomes;
};

// "0.95", "95%" or "95.5%": a rate in hundredths of a percent.
std::optional<Rate> ParseRate(const std::string& text) {
  const bool percent = !text.empty() && text.back() == '%';
  const std::string number = percent ? text.substr(0, text.size() - 1) : text;
  std::istringstream in(number);
  double value = 0;
  if (number.empty() || !(in >> value) || !in.eof()) {
    return std::nullopt;
  }
  const double fraction = percent ? value / 100.0 : value;
  if (!(fraction >= 0.0 && fraction <= 1.0)) {
    return std::nullopt;
  }
  return Rate{static_cast<std::int32_t>(std::lround(fraction * 10000.0))};
}

int RunAsWorker(const Level& level, const SweepOptions& options, std::uint32_t firstSeed) {
  std::string error;
  const auto module = OpenModule(options.modulePath, error);
  if (!module) {
    std::cerr << "tolvane-sim: " << error << '\n';
    return kCannotRun;
  }
  Runs runs;
  runs.outcomes = RunSeeds(level, module->Entry(), firstSeed, options.runs, options.engineCalls, runs.what);
  std::cout << nlohmann::ordered_json(runs.what).dump() << '\n';
  for (const RunOutcome& outcome : runs.outcomes) {
    std::cout << OutcomeLine(outcome) << '\n';
  }
  std::cout.flush();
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
    arguments.push_back(std::move(words));
    shares.push_back(end - begin);
  }
  std::vector<WorkerAnswer> answers(jobs);
  for (unsigned job = 0; job < jobs; ++job) {
    answers[job].outcomes.reserve(shares[job]);
  }
  const std::size_t expectations = level.expectations.size();
  std::string error;
  if (!RunWorkers(
          arguments, [&](std::size_t job, std::string_view line) { answers[job].Take(line, expectations); }, error)) {
    std::cerr << "tolvane-sim: " << error << '\n';
    return std::nullopt;
  }
  Runs runs;
  runs.outcomes.reserve(options.runs);
  for (unsigned job = 0; job < jobs; ++job) {
    WorkerAnswer& answer = answers[job];
    if (answer.broken || !answer.whatRead || answer.outcomes.size() != shares[job]) {
      std::cerr << "tolvane-sim: worker " << job + 1 << " of " << jobs << " answered with something else than "
                << shares[job] << " runs\n";
      return std::nullopt;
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
  if (options.runs == 0) {
    std::cerr << "tolvane-sim: --runs must be at least 1\n";
    return kCannotRun;
  }
  std::optional<Rate> minRate;
  if (!options.minRate.empty()) {
    minRate = ParseRate(options.minRate);
    if (!minRate) {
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
  const SweepSummary summary = Summarise(file, level, runs->outcomes, runs->what, firstSeed, minRate);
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
  return summary.passed ? kPassed : kFailed;
}

}  // namespace sim
