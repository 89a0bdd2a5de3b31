/*
 * Runs a level over consecutive seeds and reports how its expectations held, either in this
 * process or split among worker copies of the program. Sweep checks the options first, then
 * gathers the outcomes through RunHere or RunInWorkers, and hands them to Summarise for the report
 * on stdout and the optional page. A worker enters through the same Sweep but leaves early by
 * RunAsWorker, whose output ReadWorker takes apart in the parent, so those two must agree on the
 * format. Outcomes stay in the order of their seeds throughout.
 */
#include "sim/sweep_command.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "sim/module_source.h"
#include "sim/sweep_page.h"
#include "sim/sweep_report.h"
#include "sim/sweep_run.h"
#include "sim/sweep_workers.h"

namespace sim {

namespace {

// The exit codes of a sweep: 1 means it ran and did not pass, 2 that an option, the module, a
// worker or the output stopped it.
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
  // The number must use up the whole text: "95%%" loses one sign, leaves "95%" and is refused.
  if (number.empty() || !(in >> value) || !in.eof()) {
    return std::nullopt;
  }
  const double fraction = percent ? value / 100.0 : value;
  // Written as a negation so that a NaN is refused too. A plain "95" is 95.0 here and fails, as it
  // lacks its percent sign.
  if (!(fraction >= 0.0 && fraction <= 1.0)) {
    return std::nullopt;
  }
  // "95.5%" becomes 0.955 and then 9550. Rounding keeps that value when the product falls a hair
  // below it.
  return Rate{static_cast<std::int32_t>(std::lround(fraction * 10000.0))};
}

// Writes one line with the JSON array of the expectations' words, then one line per outcome.
// Nothing else may go to stdout, since ReadWorker counts each further line as a run.
int RunAsWorker(const Level& level, const SweepOptions& options, std::uint32_t firstSeed) {
  std::string error;
  const auto module = OpenModule(options.modulePath, error);
  if (!module) {
    std::cerr << "tolvane-sim: " << error << '\n';
    return kCannotRun;
  }
  Runs runs;
  runs.outcomes = RunSeeds(level, module->Entry(), firstSeed, options.runs, runs.what);
  std::cout << nlohmann::ordered_json(runs.what).dump() << '\n';
  for (const RunOutcome& outcome : runs.outcomes) {
    std::cout << OutcomeLine(outcome) << '\n';
  }
  // Flushed before the stream is tested, so that a failed write turns into a failing exit code.
  std::cout.flush();
  return std::cout ? kPassed : kCannotRun;
}

// A worker's output back into its runs; none when it is not whole.
bool ReadWorker(const std::string& output, std::size_t expectations, std::uint32_t runs, Runs& into) {
  std::istringstream lines(output);
  std::string line;
  if (!std::getline(lines, line)) {
    return false;
  }
  // With exceptions off, text that is not JSON gives a discarded value, which is no array.
  const auto what = nlohmann::ordered_json::parse(line, nullptr, false);
  if (!what.is_array()) {
    return false;
  }
  // The words are taken from the first worker that has any; outcomes are appended, so workers must
  // be read in the order of their shares.
  if (into.what.empty()) {
    into.what = what.get<std::vector<std::string>>();
  }
  std::uint32_t read = 0;
  while (std::getline(lines, line)) {
    auto outcome = ParseOutcomeLine(line, expectations);
    if (!outcome) {
      return false;
    }
    into.outcomes.push_back(std::move(*outcome));
    ++read;
  }
  // Too few lines means the worker was cut short, too many that something else was written.
  return read == runs;
}

// The runs split into `jobs` consecutive shares of seeds, one worker each.
std::optional<Runs> RunInWorkers(const std::string& file, const Level& level, const SweepOptions& options,
                                 std::uint32_t firstSeed, unsigned jobs) {
  std::vector<std::vector<std::string>> arguments;
  std::vector<std::uint32_t> shares;
  for (unsigned job = 0; job < jobs; ++job) {
    // Shares differ by at most one run: 10 runs in 4 jobs begin at 0, 2, 5 and 7, giving 2, 3, 2
    // and 3. With first seed 100 the third worker gets 2 runs from seed 105. The product is taken
    // in 64 bits so that it cannot wrap.
    const auto begin = static_cast<std::uint32_t>(std::uint64_t{options.runs} * job / jobs);
    const auto end = static_cast<std::uint32_t>(std::uint64_t{options.runs} * (job + 1) / jobs);
    std::vector<std::string> words;
    if (!options.modulePath.empty()) {
      words = {"--module", options.modulePath};
    }
    for (const std::string& word :
         {std::string("sweep"), file, std::string("--worker"), std::string("--runs"), std::to_string(end - begin),
          std::string("--first-seed"), std::to_string(firstSeed + begin)}) {
      words.push_back(word);
    }
    arguments.push_back(std::move(words));
    shares.push_back(end - begin);
  }
  std::string error;
  const auto outputs = RunWorkers(arguments, error);
  if (!outputs) {
    std::cerr << "tolvane-sim: " << error << '\n';
    return std::nullopt;
  }
  Runs runs;
  for (std::size_t job = 0; job < outputs->size(); ++job) {
    if (!ReadWorker((*outputs)[job], level.expectations.size(), shares[job], runs)) {
      std::cerr << "tolvane-sim: worker " << job + 1 << " of " << jobs << " answered with something else than "
                << shares[job] << " runs\n";
      return std::nullopt;
    }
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
  runs.outcomes = RunSeeds(level, module->Entry(), firstSeed, options.runs, runs.what);
  return runs;
}

}  // namespace

int Sweep(const std::string& file, const Level& level, const SweepOptions& options) {
  // The seed on the command line wins over the level's own, and 0 serves when neither is given.
  const std::uint32_t firstSeed = options.firstSeed.value_or(level.seed.value_or(0));
  // Must come before any reporting: the parent reads this process's stdout as outcome lines.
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
  // No more jobs than runs, so no worker gets an empty share: 3 runs on 16 processors make 3 jobs.
  // A single job, or 0, runs in this process.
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
    // Closing writes out what is still buffered, so a full disk shows in the test that follows. A
    // page that fails gives 2 even when the sweep passed.
    page.close();
    if (!page) {
      std::cerr << "tolvane-sim: writing " << options.html << " failed\n";
      return kCannotRun;
    }
  }
  return summary.passed ? kPassed : kFailed;
}

}  // namespace sim
