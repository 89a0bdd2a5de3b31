/*
 * Renders one finished sweep summary in two forms, an ordered JSON document and indented text.
 * Both go through the expectations in their stored order and add the parts an expectation has,
 * such as its times, counts, receivers and rate, so an empty optional mostly leaves its part out.
 * Both turn each listed seed into a command that repeats that run. The verdicts are taken from the
 * summary as they stand; what is worked out here are shares, labels and bar lengths. Nothing is
 * kept between calls.
 */
#include "sim/sweep/sweep_report.h"

#include <algorithm>
#include <functional>

#include "sim/text/duration.h"

namespace sim {

namespace {

using Json = nlohmann::ordered_json;

// The longest bar in characters. Bar scales to it and PrintBars pads to it, so that the closing |
// and the counts line up.
constexpr std::uint64_t kBarWidth = 40;

// The JSON gives rates as shares of 1: 9962 basis points become 0.9962.
double Fraction(Rate rate) { return rate.basisPoints / 10000.0; }

// A word of a command to paste, quoted when the shell would split it. The
// Windows shells keep backslashes, as in levels\vault.toml, and take double
// quotes only: cmd would pass single ones on as part of the name.
std::string PasteWord(const std::string& word, Shell shell) {
  if (shell == Shell::Windows) {
    return word.find_first_of(" \t\"'&;,|<>()^%") == std::string::npos ? word : '"' + word + '"';
  }
  // Unlike on Windows, a backslash calls for quotes here, since a POSIX shell would take it as an
  // escape. Within single quotes $, * and the backquote lose their meaning as well.
  const bool plain = word.find_first_of(" \t\"'$&;|<>()*?`\\") == std::string::npos;
  return plain ? word : "'" + word + "'";
}

// The program as it was called, in double quotes when it holds a blank, as
// both kinds of shell take it: C:\Tools\tolvane-sim.exe stays as it is.
std::string PasteProgram(const std::string& program) {
  return program.find_first_of(" \t'\"") == std::string::npos ? program : '"' + program + '"';
}

// The command that repeats the sweep's run of `seed`, with its options.
std::string PasteCommand(const SweepSummary& summary, std::uint32_t seed) {
  // The run options are appended with no blank in between, so a non-empty text has to bring its
  // own leading one.
  return RunCommandFor(summary.program, summary.file, seed, summary.forced, summary.modulePath) + summary.runOptions;
}

// Each seed goes with its full command, so that a reader of the JSON need not put one together. No
// seeds give an empty array, not null.
Json SeedsJson(const SweepSummary& summary, const std::vector<std::uint32_t>& seeds) {
  Json commands = Json::array();
  for (const std::uint32_t seed : seeds) {
    commands.push_back(Json{{"seed", seed}, {"command", PasteCommand(summary, seed)}});
  }
  return commands;
}

// "runs" is the number of values, one for each run that had one, and so may be less than the runs
// of the sweep. Both ends of a bin belong to it: a bin of width 1 has equal "from" and "to".
Json DistributionJson(const Distribution& values) {
  Json bins = Json::array();
  for (const Bin& bin : values.histogram) {
    bins.push_back(Json{{"from", bin.from}, {"to", bin.to}, {"runs", bin.count}});
  }
  return Json{{"runs", values.count},        {"min", values.min}, {"p5", values.p5},
              {"p50", values.p50},           {"p95", values.p95}, {"max", values.max},
              {"histogram", std::move(bins)}};
}

// "30% to 37%", or "40%" for one share.
std::string RateText(const ShareRange& rate) {
  return rate.single ? PercentText(Rate{rate.least})
                     : PercentText(Rate{rate.least}) + " to " + PercentText(Rate{rate.most});
}

// Reads the rate without testing for it, so the caller must have done so, as SweepJson does. One
// share of 4000 gives {"share":0.4}, a range of 3000 to 3700 gives {"within":[0.3,0.37]}.
Json RateJson(const ExpectationSummary& expectation) {
  const ShareRange& rate = *expectation.rate;
  Json json = rate.single ? Json{{"share", Fraction(Rate{rate.least})}}
                          : Json{{"within", Json::array({Fraction(Rate{rate.least}), Fraction(Rate{rate.most})})}};
  json["passed"] = expectation.heldAtRate;
  return json;
}

Json ReceiversJson(const ExpectationSummary& expectation) {
  // Without a count a run adds its first message only, so the numbers are runs; with one, a single
  // run can add several arrivals.
  const char* const unit = expectation.everyArrival ? "arrivals" : "runs";
  Json counts = Json::array();
  for (const ReceiverCount& receiver : expectation.receivers) {
    counts.push_back(Json{{"to", receiver.receiver}, {unit, receiver.count}});
  }
  if (expectation.everyArrival) {
    // The total goes along here, as the counts are shares of it and it need not equal the number
    // of runs.
    return Json{{"of", "every " + expectation.chooser}, {"arrivals", expectation.arrivals}, {"counts", counts}};
  }
  return Json{{"of", "the first " + expectation.chooser}, {"counts", std::move(counts)}};
}

// Rounds up, so that any count above zero shows: with a most of 1000, a count of 3 gives (120 +
// 999) / 1000 = 1 mark and 1000 gives the full 40. As the divisor, most must be above zero.
std::string Bar(std::uint64_t count, std::uint64_t most) {
  return std::string(static_cast<std::size_t>((count * kBarWidth + most - 1) / most), '#');
}

// The bins as bars, each headed by its label.
void PrintBars(const std::vector<Bin>& bins, const std::function<std::string(const Bin&)>& label, std::ostream& out) {
  // The scale and the padding depend on the greatest count and the widest label, so all bins are
  // gone through once before the first row is written.
  std::uint64_t most = 0;
  std::size_t labelWidth = 0;
  std::vector<std::string> labels;
  for (const Bin& bin : bins) {
    most = std::max(most, bin.count);
    labels.push_back(label(bin));
    labelWidth = std::max(labelWidth, labels.back().size());
  }
  for (std::size_t i = 0; i < bins.size(); ++i) {
    const std::uint64_t count = bins[i].count;
    out << "    " << std::string(labelWidth - labels[i].size(), ' ') << labels[i] << " |" << Bar(count, most)
        << std::string(kBarWidth - Bar(count, most).size(), ' ') << "| " << count << '\n';
  }
}

// The minimum, percentiles and maximum, as `format` writes each.
std::string Spread(const Distribution& values, const std::function<std::string(std::int64_t)>& format) {
  return "min " + format(values.min) + ", 5% " + format(values.p5) + ", median " + format(values.p50) + ", 95% " +
         format(values.p95) + ", max " + format(values.max);
}

std::string Runs(std::uint64_t runs) { return std::to_string(runs) + (runs == 1 ? " run" : " runs"); }

// The distribution covers the runs in which the event occurred, so the percentiles say nothing of
// runs without it; the count at the front shows how many there were.
void PrintTimes(const Distribution& times, std::ostream& out) {
  out << "  first happened in " << Runs(times.count) << ": " << Spread(times, FormatDuration) << '\n';
  if (times.histogram.size() < 2) {
    return;  // one time only: the percentiles say it all
  }
  // The bins share one width, so the first stands for all. Both its ends are included, hence the +
  // 1: from 600 to 799 is a width of 200.
  const Bin& first = times.histogram.front();
  out << "  runs per " << FormatDuration(first.to - first.from + 1) << ":\n";
  PrintBars(
      times.histogram, [](const Bin& bin) { return FormatDuration(bin.from); }, out);
}

void PrintCounts(const Distribution& counts, std::ostream& out) {
  const auto number = [](std::int64_t count) { return std::to_string(count); };
  out << "  counted in each run: " << Spread(counts, number) << '\n';
  // A single bin means that the same number was found each time, which the line above already
  // shows.
  if (counts.histogram.size() < 2) {
    return;
  }
  const std::int64_t width = counts.histogram.front().to - counts.histogram.front().from + 1;
  out << "  runs per " << (width == 1 ? std::string("count") : std::to_string(width) + " counts") << ":\n";
  // A bin of width 1 is labelled by its one number, a wider one by both ends: from 10 with width 5
  // it reads 10..14.
  PrintBars(
      counts.histogram,
      [&](const Bin& bin) { return width == 1 ? number(bin.from) : number(bin.from) + ".." + number(bin.to); }, out);
}

void PrintReceivers(const ExpectationSummary& expectation, std::uint64_t runs, std::ostream& out) {
  if (expectation.everyArrival) {
    out << "  every " << expectation.chooser << ", " << expectation.arrivals << " in all, went to:";
  } else {
    out << "  the first " << expectation.chooser << " went to:";
  }
  // Shares are of all arrivals when each is followed, else of all runs. In the second case they
  // add up to less than 100% when some runs had no such message: 30 and 50 of 100 runs give 30%
  // and 50%.
  const std::uint64_t whole = expectation.everyArrival ? expectation.arrivals : runs;
  for (const ReceiverCount& receiver : expectation.receivers) {
    // Comparing addresses finds the last receiver, which gets no comma. This needs the loop
    // variable to be a reference; a copy would never match.
    out << ' ' << receiver.receiver << (expectation.everyArrival ? " " : " in ") << receiver.count << " ("
        << PercentText(RateOf(receiver.count, whole)) << ')' << (&receiver == &expectation.receivers.back() ? "" : ",");
  }
  out << (expectation.receivers.empty() ? " nowhere, in every run\n" : "\n");
}

void PrintSeeds(const SweepSummary& summary, const std::vector<std::uint32_t>& seeds, std::uint64_t runs,
                const std::string& lead, std::ostream& out) {
  if (runs == 0) {
    return;
  }
  // The list of seeds is capped while the number of runs is not, so the heading tells them apart:
  // 12 runs with 5 seeds listed read "12 runs; the first 5:".
  out << "  " << lead << ' ' << Runs(runs)
      << (runs > seeds.size() ? "; the first " + std::to_string(seeds.size()) + ":" : ":") << '\n';
  for (const std::uint32_t seed : seeds) {
    out << "    " << PasteCommand(summary, seed) << '\n';
  }
}

void PrintExpectation(const SweepSummary& summary, const ExpectationSummary& expectation, std::ostream& out) {
  out << '\n'
      << summary.file << ':' << expectation.pos.line << ':' << expectation.pos.column << ": " << expectation.what
      << '\n';
  const std::string interval = PercentText(expectation.interval.low) + " to " + PercentText(expectation.interval.high);
  out << "  held in " << expectation.held << " of " << summary.runs
      << " runs: " << PercentText(RateOf(expectation.held, summary.runs)) << ", 95% interval " << interval << '\n';
  // The two kinds of rate are tested in opposite directions, hence the different words: the
  // interval must contain a single share, but must itself lie inside a range.
  if (expectation.rate) {
    const bool single = expectation.rate->single;
    out << "  rate " << RateText(*expectation.rate) << ": "
        << (expectation.heldAtRate
                ? std::string("passed, the interval ") + (single ? "holds it" : "lies within it")
                : "FAILED, the interval " + interval + (single ? " does not hold it" : " is not within it"))
        << '\n';
  }
  // This has to be asked before the times: a repeated expectation carries times of its own, which
  // would otherwise be printed again. The index points to an earlier entry, so "above" holds.
  if (expectation.sameTimesAs) {
    const ExpectationSummary& earlier = summary.expectations[*expectation.sameTimesAs];
    out << "  first happened: as for :" << earlier.pos.line << ':' << earlier.pos.column << " above\n";
  } else if (expectation.times) {
    PrintTimes(*expectation.times, out);
  } else if (expectation.timed) {
    // An event that never occurred is reported as such, while an expectation that is not about an
    // event prints nothing here.
    out << "  happened in no run\n";
  }
  if (expectation.counts) {
    PrintCounts(*expectation.counts, out);
  }
  if (!expectation.chooser.empty()) {
    PrintReceivers(expectation, summary.runs, out);
  }
  PrintSeeds(summary, expectation.failedSeeds, expectation.failed, "failed in", out);
}

// Expectations with a rate of their own are not judged by the common standard, so a single one is
// enough to change the wording of the verdict.
bool HasRates(const SweepSummary& summary) {
  return std::any_of(summary.expectations.begin(), summary.expectations.end(),
                     [](const ExpectationSummary& expectation) { return expectation.rate.has_value(); });
}

// What held for the sweep to pass: "in every run", "in at least 95% of the runs".
std::string Standard(const SweepSummary& summary) {
  return summary.minRate ? "in at least " + PercentText(*summary.minRate) + " of the runs" : "in every run";
}

}  // namespace

// Works in integers throughout. 4000 gives "40%", 9950 gives "99.50%", and 9905 gives "99.05%",
// where the added zero keeps it from reading as 99.5%.
std::string PercentText(Rate rate) {
  const std::int32_t whole = rate.basisPoints / 100;
  const std::int32_t hundredths = rate.basisPoints % 100;
  if (hundredths == 0) {
    return std::to_string(whole) + "%";
  }
  return std::to_string(whole) + "." + (hundredths < 10 ? "0" : "") + std::to_string(hundredths) + "%";
}

std::string RunCommandFor(const std::string& program, const std::string& file, std::uint32_t seed, bool forced,
                          const std::string& module, Shell shell) {
  // For module m.so, file a.toml and seed 7 this gives "tolvane-sim --module m.so run a.toml
  // --seed 7", with " --force" last when forced.
  return PasteProgram(program) + (module.empty() ? "" : " --module " + PasteWord(module, shell)) + " run " +
         PasteWord(file, shell) + " --seed " + std::to_string(seed) + (forced ? " --force" : "");
}

// The JSON type keeps keys in the order they are added, so the order of the statements is that of
// the output. Several keys are there only when they apply; a reader has to test for them.
Json SweepJson(const SweepSummary& summary) {
  Json expectations = Json::array();
  for (const ExpectationSummary& expectation : summary.expectations) {
    // "rate" is the share measured in these runs; "expected_rate" below is what the level asks
    // for.
    Json entry{{"line", expectation.pos.line},
               {"column", expectation.pos.column},
               {"what", expectation.what},
               {"held", expectation.held},
               {"rate", Fraction(RateOf(expectation.held, summary.runs))},
               {"interval", Json::array({Fraction(expectation.interval.low), Fraction(expectation.interval.high)})}};
    if (expectation.rate) {
      entry["expected_rate"] = RateJson(expectation);
    }
    // The full number of failures; the list of seeds beside it is capped and may be shorter.
    entry["failed"] = expectation.failed;
    entry["failed_seeds"] = SeedsJson(summary, expectation.failedSeeds);
    if (expectation.sameTimesAs) {
      const ExpectationSummary& earlier = summary.expectations[*expectation.sameTimesAs];
      entry["times_as_for"] = Json{{"line", earlier.pos.line}, {"column", earlier.pos.column}};
    } else if (expectation.timed) {
      // An event seen in no run still gets an object, with 0 runs and no percentiles, which tells
      // it from an expectation that has no times at all.
      entry["times"] = expectation.times ? DistributionJson(*expectation.times) : Json{{"runs", 0}};
    }
    if (expectation.counts) {
      entry["found"] = DistributionJson(*expectation.counts);
    }
    if (!expectation.chooser.empty()) {
      entry["receivers"] = ReceiversJson(expectation);
    }
    expectations.push_back(std::move(entry));
  }
  // These keys are written in every case: "min_rate" is null when none was given, and
  // "first_fault" is empty when no run had a fault.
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
  // The seeds are those planned, not those reached: 40 runs done of 100 from seed 1 read "40 of
  // 100 runs, seeds 1 to 100".
  out << summary.file << ": " << summary.runs
      << (summary.plannedRuns != summary.runs ? " of " + std::to_string(summary.plannedRuns) : std::string())
      << (summary.plannedRuns == 1 ? " run" : " runs") << ", seeds " << summary.firstSeed << " to "
      << summary.firstSeed + summary.plannedRuns - 1 << '\n';
  for (const std::string& line : summary.incomplete) {
    out << "INCOMPLETE: " << line << '\n';
  }
  for (const ExpectationSummary& expectation : summary.expectations) {
    PrintExpectation(summary, expectation, out);
  }
  out << '\n';
  // Comes before the verdict, which refers to the faults as listed above.
  if (summary.faultyRuns > 0) {
    out << "the engine saw faults in " << Runs(summary.faultyRuns) << ", the first: " << summary.firstFault << '\n';
    PrintSeeds(summary, summary.faultySeeds, summary.faultyRuns, "faults in", out);
  }
  const std::string rates = HasRates(summary) ? " or at its rate" : "";
  // The order of these cases matters: a sweep cut short gets neither a pass nor a fail, whatever
  // the summary's passed says, and faults are named ahead of plain failures.
  if (!summary.incomplete.empty()) {
    out << "INCOMPLETE: " << summary.runs << " of " << summary.plannedRuns
        << " runs ended, as reported above; the others were not run\n";
  } else if (summary.passed) {
    out << "passed: every expectation held " << Standard(summary) << rates << '\n';
  } else if (summary.faultyRuns > 0) {
    // A run that stopped or misused the engine fails its expectations too.
    out << "FAILED: the engine saw faults in " << Runs(summary.faultyRuns)
        << ", listed above; mend them first, as expectations that failed there may fail for them\n";
  } else {
    out << "FAILED: not every expectation held " << Standard(summary) << rates << '\n';
  }
}

}  // namespace sim
