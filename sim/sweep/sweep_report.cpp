#include "sim/sweep/sweep_report.h"

#include <algorithm>
#include <map>

#include "sim/text/duration.h"
#include "sim/text/quoted.h"

namespace sim {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::uint64_t kBarWidth = 40;

void NoteSeed(std::vector<std::uint32_t>& seeds, std::uint32_t seed) {
  if (seeds.size() < kListedSeeds) {
    seeds.push_back(seed);
  }
}

bool HoldsEnough(std::uint64_t held, std::uint64_t runs, std::optional<Rate> minRate) {
  if (!minRate) {
    return held == runs;
  }
  return held * 10000 >= static_cast<std::uint64_t>(minRate->basisPoints) * runs;
}

ExpectationSummary SummariseOne(const Expectation& expectation, std::size_t index,
                                const std::vector<RunOutcome>& outcomes) {
  ExpectationSummary summary;
  summary.pos = expectation.pos;
  const auto* message = std::get_if<MessageExpectation>(&expectation.what);
  summary.timed = message != nullptr || std::holds_alternative<EffectExpectation>(expectation.what);
  if (message != nullptr && message->from) {
    summary.chooser = Quoted(message->message.value) + " from " + message->from->value;
  }
  std::vector<std::int64_t> times;
  std::map<std::string, std::uint64_t> receivers;
  for (const RunOutcome& run : outcomes) {
    const ExpectationOutcome& outcome = run.expectations[index];
    if (outcome.held) {
      ++summary.held;
    } else {
      ++summary.failed;
      NoteSeed(summary.failedSeeds, run.seed);
    }
    if (outcome.at) {
      times.push_back(*outcome.at);
    }
    if (!outcome.receiver.empty()) {
      ++receivers[outcome.receiver];
    }
  }
  summary.interval = WilsonInterval(summary.held, outcomes.size());
  if (summary.timed && !times.empty()) {
    summary.times = DistributionOf(std::move(times));
  }
  for (const auto& [receiver, runs] : receivers) {
    summary.receivers.push_back(ReceiverCount{receiver, runs});
  }
  return summary;
}

double Fraction(Rate rate) { return rate.basisPoints / 10000.0; }

// The command that repeats the sweep's run of `seed`, with its options.
std::string PasteCommand(const SweepSummary& summary, std::uint32_t seed) {
  return RunCommandFor(summary.file, seed, summary.forced) + summary.runOptions;
}

Json SeedsJson(const SweepSummary& summary, const std::vector<std::uint32_t>& seeds) {
  Json commands = Json::array();
  for (const std::uint32_t seed : seeds) {
    commands.push_back(Json{{"seed", seed}, {"command", PasteCommand(summary, seed)}});
  }
  return commands;
}

Json DistributionJson(const Distribution& times) {
  Json bins = Json::array();
  for (const Bin& bin : times.histogram) {
    bins.push_back(Json{{"from", bin.from}, {"to", bin.to}, {"runs", bin.count}});
  }
  return Json{{"runs", times.count},
              {"min", times.min},
              {"p5", times.p5},
              {"p50", times.p50},
              {"p95", times.p95},
              {"max", times.max},
              {"histogram", std::move(bins)}};
}

std::string Bar(std::uint64_t count, std::uint64_t most) {
  return std::string(static_cast<std::size_t>((count * kBarWidth + most - 1) / most), '#');
}

void PrintTimes(const Distribution& times, std::ostream& out) {
  out << "  first happened in " << times.count << (times.count == 1 ? " run" : " runs") << ": min "
      << FormatDuration(times.min) << ", 5% " << FormatDuration(times.p5) << ", median " << FormatDuration(times.p50)
      << ", 95% " << FormatDuration(times.p95) << ", max " << FormatDuration(times.max) << '\n';
  if (times.histogram.size() < 2) {
    return;  // one time only: the percentiles say it all
  }
  const Bin& first = times.histogram.front();
  out << "  runs per " << FormatDuration(first.to - first.from + 1) << ":\n";
  std::uint64_t most = 0;
  std::size_t labelWidth = 0;
  std::vector<std::string> labels;
  for (const Bin& bin : times.histogram) {
    most = std::max(most, bin.count);
    labels.push_back(FormatDuration(bin.from));
    labelWidth = std::max(labelWidth, labels.back().size());
  }
  for (std::size_t i = 0; i < times.histogram.size(); ++i) {
    const std::uint64_t count = times.histogram[i].count;
    out << "    " << std::string(labelWidth - labels[i].size(), ' ') << labels[i] << " |" << Bar(count, most)
        << std::string(kBarWidth - Bar(count, most).size(), ' ') << "| " << count << '\n';
  }
}

void PrintSeeds(const SweepSummary& summary, const std::vector<std::uint32_t>& seeds, std::uint64_t runs,
                const std::string& lead, std::ostream& out) {
  if (runs == 0) {
    return;
  }
  out << "  " << lead << ' ' << runs << (runs == 1 ? " run" : " runs")
      << (runs > seeds.size() ? "; the first " + std::to_string(seeds.size()) + ":" : ":") << '\n';
  for (const std::uint32_t seed : seeds) {
    out << "    " << PasteCommand(summary, seed) << '\n';
  }
}

}  // namespace

std::string PercentText(Rate rate) {
  const std::int32_t whole = rate.basisPoints / 100;
  const std::int32_t hundredths = rate.basisPoints % 100;
  if (hundredths == 0) {
    return std::to_string(whole) + "%";
  }
  return std::to_string(whole) + "." + (hundredths < 10 ? "0" : "") + std::to_string(hundredths) + "%";
}

std::string RunCommandFor(const std::string& file, std::uint32_t seed, bool forced) {
  const bool plain = file.find_first_of(" \t\"'$&;|<>()*?`\\") == std::string::npos;
  return "tolvane-sim run " + (plain ? file : "'" + file + "'") + " --seed " + std::to_string(seed) +
         (forced ? " --force" : "");
}

SweepSummary Summarise(const std::string& file, const Level& level, const std::vector<RunOutcome>& outcomes,
                       const std::vector<std::string>& what, std::uint32_t firstSeed, std::optional<Rate> minRate) {
  SweepSummary summary;
  summary.file = file;
  summary.runs = outcomes.size();
  summary.plannedRuns = outcomes.size();
  summary.firstSeed = firstSeed;
  summary.minRate = minRate;
  summary.passed = true;
  for (std::size_t i = 0; i < level.expectations.size(); ++i) {
    ExpectationSummary expectation = SummariseOne(level.expectations[i], i, outcomes);
    expectation.what = i < what.size() ? what[i] : std::string();
    summary.passed = summary.passed && HoldsEnough(expectation.held, summary.runs, minRate);
    summary.expectations.push_back(std::move(expectation));
  }
  for (const RunOutcome& run : outcomes) {
    if (!run.faults.empty()) {
      if (summary.faultyRuns == 0) {
        summary.firstFault = run.faults.front();
      }
      ++summary.faultyRuns;
      NoteSeed(summary.faultySeeds, run.seed);
    }
  }
  // Engine misuse is a fault of the scripts, never a matter of chance.
  summary.passed = summary.passed && summary.faultyRuns == 0;
  return summary;
}

Json SweepJson(const SweepSummary& summary) {
  Json expectations = Json::array();
  for (const ExpectationSummary& expectation : summary.expectations) {
    Json entry{{"line", expectation.pos.line},
               {"column", expectation.pos.column},
               {"what", expectation.what},
               {"held", expectation.held},
               {"rate", Fraction(RateOf(expectation.held, summary.runs))},
               {"interval", Json::array({Fraction(expectation.interval.low), Fraction(expectation.interval.high)})},
               {"failed", expectation.failed},
               {"failed_seeds", SeedsJson(summary, expectation.failedSeeds)}};
    if (expectation.timed) {
      entry["times"] = expectation.times ? DistributionJson(*expectation.times) : Json{{"runs", 0}};
    }
    if (!expectation.chooser.empty()) {
      Json receivers = Json::array();
      for (const ReceiverCount& receiver : expectation.receivers) {
        receivers.push_back(Json{{"to", receiver.receiver}, {"runs", receiver.runs}});
      }
      entry["receivers"] = Json{{"of", "the first " + expectation.chooser}, {"counts", std::move(receivers)}};
    }
    expectations.push_back(std::move(entry));
  }
  Json json{{"level", summary.file},
            {"runs", summary.runs},
            {"first_seed", summary.firstSeed},
            {"min_rate", summary.minRate ? Json(Fraction(*summary.minRate)) : Json()},
            {"expectations", std::move(expectations)},
            {"faulty_runs", summary.faultyRuns},
            {"faulty_seeds", SeedsJson(summary, summary.faultySeeds)},
            {"first_fault", summary.firstFault},
            {"passed", summary.passed}};
  if (!summary.incomplete.empty()) {
    json["incomplete"] = summary.incomplete;
  }
  return json;
}

void PrintSweep(const SweepSummary& summary, std::ostream& out) {
  out << summary.file << ": " << summary.runs
      << (summary.plannedRuns != summary.runs ? " of " + std::to_string(summary.plannedRuns) : std::string())
      << (summary.plannedRuns == 1 ? " run" : " runs") << ", seeds " << summary.firstSeed << " to "
      << summary.firstSeed + summary.plannedRuns - 1 << '\n';
  for (const std::string& line : summary.incomplete) {
    out << "INCOMPLETE: " << line << '\n';
  }
  for (const ExpectationSummary& expectation : summary.expectations) {
    out << '\n'
        << summary.file << ':' << expectation.pos.line << ':' << expectation.pos.column << ": " << expectation.what
        << '\n';
    out << "  held in " << expectation.held << " of " << summary.runs
        << " runs: " << PercentText(RateOf(expectation.held, summary.runs)) << ", 95% interval "
        << PercentText(expectation.interval.low) << " to " << PercentText(expectation.interval.high) << '\n';
    if (expectation.times) {
      PrintTimes(*expectation.times, out);
    } else if (expectation.timed) {
      out << "  happened in no run\n";
    }
    if (!expectation.chooser.empty()) {
      out << "  the first " << expectation.chooser << " went to:";
      for (const ReceiverCount& receiver : expectation.receivers) {
        out << ' ' << receiver.receiver << " in " << receiver.runs << " ("
            << PercentText(RateOf(receiver.runs, summary.runs)) << ')'
            << (&receiver == &expectation.receivers.back() ? "" : ",");
      }
      out << (expectation.receivers.empty() ? " nowhere, in every run\n" : "\n");
    }
    PrintSeeds(summary, expectation.failedSeeds, expectation.failed, "failed in", out);
  }
  out << '\n';
  if (summary.faultyRuns > 0) {
    out << "the engine saw faults in " << summary.faultyRuns << (summary.faultyRuns == 1 ? " run" : " runs")
        << ", the first: " << summary.firstFault << '\n';
    PrintSeeds(summary, summary.faultySeeds, summary.faultyRuns, "faults in", out);
  }
  if (!summary.incomplete.empty()) {
    out << "INCOMPLETE: " << summary.runs << " of " << summary.plannedRuns
        << " runs ended, as reported above; the others were not run\n";
  } else if (summary.passed) {
    out << (summary.minRate
                ? "passed: every expectation held in at least " + PercentText(*summary.minRate) + " of the runs"
                : std::string("passed: every expectation held in every run"))
        << '\n';
  } else if (summary.faultyRuns > 0) {
    // A run that stopped or misused the engine fails its expectations too.
    out << "FAILED: the engine saw faults in " << summary.faultyRuns << (summary.faultyRuns == 1 ? " run" : " runs")
        << ", listed above; mend them first, as expectations that failed there may fail for them\n";
  } else {
    out << "FAILED: "
        << (summary.minRate ? "not every expectation held in " + PercentText(*summary.minRate) + " of the runs"
                            : std::string("not every expectation held in every run"))
        << '\n';
  }
}

}  // namespace sim
