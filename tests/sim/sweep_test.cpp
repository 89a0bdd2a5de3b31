// The sweep's statistics, its record of one run and its report.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sim/sweep/sweep_report.h"
#include "sim/sweep/sweep_run.h"
#include "sim/sweep/sweep_stats.h"
#include "sim/sweep/worker_lines.h"
#include "tests/sim/run_support.h"

namespace {

// Checks the path from seeds to report for a level run many times. RunSeeds gives one RunOutcome
// per seed, Summarise condenses these into a summary for each expectation, and PrintSweep and
// SweepJson write that summary out. The statistics under it (rates, Wilson intervals, percentiles,
// histograms) are checked first on plain numbers, then the text form in which outcomes travel as
// lines. Later tests either run the small chooser level or build outcomes by hand, so that exact
// totals are known. Rates are whole hundredths of a percent throughout, so 10000 is 100%.
TEST(SweepStatsTest, WilsonIntervalsMatchTheirFormula) {
  struct Case {
    std::uint64_t held;
    std::uint64_t runs;
    std::int32_t low;
    std::int32_t high;
  };
  // From the score interval: centre (p + z²/2n) / (1 + z²/n), half-width
  // z·sqrt(p(1-p)/n + z²/4n²) / (1 + z²/n), z = 1.96.
  const Case cases[] = {
      {0, 10, 0, 2775},    {10, 10, 7225, 10000},   {5, 10, 2366, 7634},
      {1, 1, 2065, 10000}, {950, 1000, 9347, 9619}, {1000, 1000, 9962, 10000},
  };
  // At 0 of 10 the centre and the half-width are equal, so the low end is exactly 0 and the high
  // end is 0.38416 / 1.38416 = 27.754%, stored as 2775. At 10 of 10 the low end mirrors it at
  // 72.246%, stored as 7225, which shows that ends round to the nearest hundredth and are not cut
  // off.
  for (const Case& c : cases) {
    const sim::Interval interval = sim::WilsonInterval(c.held, c.runs);
    EXPECT_EQ(interval.low.basisPoints, c.low) << c.held << " of " << c.runs;
    EXPECT_EQ(interval.high.basisPoints, c.high) << c.held << " of " << c.runs;
  }
}

TEST(SweepStatsTest, RatesRoundHalfUpToHundredthsOfAPercent) {
  // 2 of 3 is 6666.67 hundredths and goes up to 6667, while 1 of 3 is 3333.33 and goes down to
  // 3333.
  EXPECT_EQ(sim::RateOf(2, 3).basisPoints, 6667);
  EXPECT_EQ(sim::RateOf(1, 3).basisPoints, 3333);
  EXPECT_EQ(sim::RateOf(1, 20000).basisPoints, 1);  // 0.005% rounds up
  EXPECT_EQ(sim::RateOf(7, 7).basisPoints, 10000);
  // A share that is not a whole percent keeps two decimals, so 1230 gives "12.30%" with its last
  // zero and 5 is padded to "0.05%". A whole percent drops the decimals.
  EXPECT_EQ(sim::PercentText(sim::Rate{9962}), "99.62%");
  EXPECT_EQ(sim::PercentText(sim::Rate{10000}), "100%");
  EXPECT_EQ(sim::PercentText(sim::Rate{5}), "0.05%");
  EXPECT_EQ(sim::PercentText(sim::Rate{1230}), "12.30%");
}

TEST(SweepStatsTest, PercentilesAreOfTheNearestRank) {
  std::vector<std::int64_t> values;
  // The values go in from 1000 down to 10, so taking ranks in the order given would swap the low
  // and high ends.
  for (std::int64_t v = 100; v >= 1; --v) {
    values.push_back(v * 10);  // 10..1000, unsorted
  }
  // The nearest rank is the share of the count, rounded up: of 100 values the 5th percentile is
  // the 5th smallest, 50. The median is the 50th value, 500, not the mean of the two middle ones,
  // 505, so each percentile is a value that occurred.
  const sim::Distribution d = sim::DistributionOf(values);
  EXPECT_EQ(d.count, 100U);
  EXPECT_EQ(d.min, 10);
  EXPECT_EQ(d.p5, 50);
  EXPECT_EQ(d.p50, 500);
  EXPECT_EQ(d.p95, 950);
  EXPECT_EQ(d.max, 1000);

  // With one value each rank rounds up to the first, so the percentiles fall on 42 and not before
  // the start of the list.
  const sim::Distribution one = sim::DistributionOf({42});
  EXPECT_EQ(one.p5, 42);
  EXPECT_EQ(one.p95, 42);
}

TEST(SweepStatsTest, TheHistogramHasBinsOfARoundWidthThatCountEveryValue) {
  struct Case {
    std::vector<std::int64_t> values;
    // The width that each bin of the case must have, in the unit of the values.
    std::int64_t width;
    std::vector<std::uint64_t> counts;  // from the first bin, at the width below min
  };
  const Case cases[] = {
      // 1.5 s in ten bins of 150 ms: 200 ms is the round width, from 600ms.
      {{600, 601, 700, 1000, 1599, 2100, 2100}, 200, {3, 0, 1, 0, 1, 0, 0, 2}},
      // 35 to 40 minutes: half minutes, the last bin holding 40min alone.
      {{2100000, 2130000, 2160000, 2400000}, 30000, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1}},
      // A few ms apart: one bin per ms, or per 2 ms when they lie 2 ms
      // apart; one value: one bin.
      {{5, 6, 8}, 1, {1, 1, 0, 1}},
      {{5, 7}, 2, {1, 1}},
      {{42}, 1, {1}},
      // Not at a multiple of the width: the first bin starts below min.
      {{1250, 1390}, 20, {1, 0, 0, 0, 0, 0, 0, 1}},
      // Whole seconds over 5 s: bins of 1 s, not of 500 ms every other one empty.
      {{1000, 2000, 3000, 3000, 6000}, 1000, {1, 1, 2, 0, 0, 1}},
      // Half minutes over 6 minutes: a round number of half minutes, 1 min.
      {{0, 30000, 360000}, 60000, {2, 0, 0, 0, 0, 0, 1}},
      // Counts of 0, 2 and 4 only: bins of 2.
      {{0, 2, 2, 4}, 2, {1, 2, 1}},
  };
  for (const Case& c : cases) {
    const sim::Distribution d = sim::DistributionOf(c.values);
    // The loop below indexes the expected counts by bin, so a different number of bins has to stop
    // the test here. The first value of a case serves as its name in the messages.
    ASSERT_EQ(d.histogram.size(), c.counts.size()) << c.values.front();
    for (std::size_t i = 0; i < d.histogram.size(); ++i) {
      const sim::Bin& bin = d.histogram[i];
      // Both ends of a bin belong to it: a bin of 200 from 600 runs to 799, hence the 1 added. In
      // the first case 600, 601 and 700 fall there, and 1599 falls in 1400 to 1599.
      EXPECT_EQ(bin.to - bin.from + 1, c.width) << c.values.front() << " bin " << i;
      EXPECT_EQ(bin.from % c.width, 0) << c.values.front() << " bin " << i;
      EXPECT_EQ(bin.count, c.counts[i]) << c.values.front() << " bin " << i;
    }
    // Together these two lines pin the first bin to the last multiple of the width that is not
    // above the smallest value. For 1250 at a width of 20 that is 1240, since 1260 would already
    // leave 1250 out.
    EXPECT_LE(d.histogram.front().from, d.min);
    EXPECT_GT(d.histogram.front().from + c.width, d.min);
    // The last bin has to reach the largest value: 1390 lies in 1380 to 1399, the eighth bin from
    // 1240.
    EXPECT_GE(d.histogram.back().to, d.max);
  }
}

TEST(SweepStatsTest, ARateHoldsWhenTheIntervalLiesWithinItsRangeOrHoldsItsShare) {
  // 340 of 1000 runs: 95% interval 31.13% to 36.99%.
  const sim::Interval interval = sim::WilsonInterval(340, 1000);
  // The cases sit one hundredth to either side of these two ends, so they mean nothing unless the
  // interval is exactly this one.
  ASSERT_EQ(interval.low.basisPoints, 3113);
  ASSERT_EQ(interval.high.basisPoints, 3699);
  struct Case {
    // The least and the most share, and whether the two stand for one share. A range must contain
    // the whole interval, whereas a single share must lie inside the interval, so the containment
    // is tested in opposite directions.
    sim::ShareRange rate;
    bool holds;
  };
  const Case cases[] = {
      {{3000, 3700, false}, true},  {{3113, 3699, false}, true},  {{3114, 3700, false}, false},
      {{3000, 3698, false}, false}, {{4500, 5500, false}, false}, {{3400, 3400, true}, true},
      {{3113, 3113, true}, true},   {{3699, 3699, true}, true},   {{3700, 3700, true}, false},
      {{4000, 4000, true}, false},  {{3112, 3112, true}, false},
  };
  // Ends count as inside both ways: the range 3113 to 3699 holds and so do the single shares 3113
  // and 3699. One hundredth further, a range from 3114 or a single share of 3700 fails.
  for (const Case& c : cases) {
    EXPECT_EQ(sim::HoldsAtRate(interval, c.rate), c.holds)
        << c.rate.least << " to " << c.rate.most << (c.rate.single ? " (one share)" : "");
  }
}

TEST(SweepRunTest, OutcomeLinesReadBackAndRejectWhatTheyAreNot) {
  sim::RunOutcome outcome;
  // Above the largest signed 32-bit number, 2147483647, yet within the unsigned range, so a signed
  // conversion on the way out or back would show.
  outcome.seed = 4000000000U;
  // The quotes and the newline have to be escaped in the text, because a raw newline would split
  // the outcome into two lines.
  outcome.faults = {"the engine saw misuse: \"quoted\"\n"};
  // The two expectations are opposites: the first has a time and a receiver but no count found,
  // the second only a count found. Each optional field is thus carried once filled and once empty.
  outcome.expectations = {{true, 601, {{"VaultDoor #4", 1}}, std::nullopt}, {false, std::nullopt, {}, 2}};
  const std::string line = sim::OutcomeLine(outcome);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  const auto back = sim::ParseOutcomeLine(line, 2);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->seed, outcome.seed);
  EXPECT_EQ(back->faults, outcome.faults);
  ASSERT_EQ(back->expectations.size(), 2U);
  EXPECT_TRUE(back->expectations[0].held);
  EXPECT_EQ(back->expectations[0].at, 601);
  EXPECT_EQ(back->expectations[0].receivers, outcome.expectations[0].receivers);
  EXPECT_FALSE(back->expectations[0].found);
  EXPECT_FALSE(back->expectations[1].held);
  EXPECT_FALSE(back->expectations[1].at);
  EXPECT_TRUE(back->expectations[1].receivers.empty());
  EXPECT_EQ(back->expectations[1].found, 2);

  // The number beside each text is how many expectations the reader is told to want. It agrees
  // with the well-formed entries, so they are turned down for the one thing wrong in them: a
  // negative seed or count, a text in place of a number, an entry of three parts instead of four,
  // or a fault that is not a text.
  const std::pair<std::string, std::size_t> bad[] = {
      {line.substr(0, line.size() - 1), 2},  // cut short
      {"[]", 0},
      {"", 0},
      {R"({"seed":-1,"faults":[],"expect":[]})", 0},
      {R"({"seed":1,"faults":[],"expect":[[1,"x",{},null]]})", 1},
      {R"({"seed":1,"faults":[],"expect":[[1,5,{"A":-1},null]]})", 1},
      {R"({"seed":1,"faults":[],"expect":[[1,5,{},"2"]]})", 1},
      {R"({"seed":1,"faults":[],"expect":[[1,5,{}]]})", 1},
      {R"({"seed":1,"faults":[3],"expect":[]})", 0},
  };
  for (const auto& [text, expectations] : bad) {
    EXPECT_FALSE(sim::ParseOutcomeLine(text, expectations)) << text;
  }
  // The line itself is well formed and was accepted above for 2 expectations, so the count alone
  // makes it fail.
  EXPECT_FALSE(sim::ParseOutcomeLine(line, 3));  // another level's line
}

// A chooser between two lamps, each "TurnOn" at 1s.
const std::string kChooser = R"(
[[object]]
name = "Lever"
[[object]]
name = "LampA"
[[object]]
name = "LampB"
[[object]]
name = "Chooser"
scripts = ["TrapRandomness"]
[[link]]
flavor = "ControlDevice"
from = "Chooser"
to = "LampA"
[[link]]
flavor = "ControlDevice"
from = "Chooser"
to = "LampB"
[[step]]
at = "1s"
send = "TurnOn"
from = "Lever"
to = "Chooser"
[[expect]]
message = "TurnOn"
from = "Chooser"
to = "LampA"
at = "1s"
[[expect]]
locked = "Chooser"
value = false
)";

// Reads the chooser level for the tests that run it. The assertion is an EXPECT because an ASSERT
// returns without a value and cannot be used in a function that returns one; after a failed read
// the caller therefore gets an empty level.
sim::Level ReadChooser() {
  sim::Diagnostics diagnostics("chooser.toml");
  auto level = sim::ReadLevel("chooser.toml", kChooser, sim::ScriptNames(), diagnostics);
  EXPECT_TRUE(level);
  return level ? std::move(*level) : sim::Level{};
}

TEST(SweepRunTest, AWorkersOutputIsCutIntoItsLinesHoweverItsChunksFall) {
  // The same output in chunks that end inside a line, on its newline, after
  // an empty line, and one whose last line has no newline.
  const std::vector<std::vector<std::string>> chunkings = {
      {"[\"a\"]\n{\"seed\":1}\n\n{\"seed\":2}"},
      {"[\"a", "\"]\n{\"se", "ed\":1}\n", "\n{\"seed\":2}"},
      {"[", "\"", "a", "\"", "]", "\n", "{\"seed\":1}\n\n", "{\"seed\":2}"},
  };
  for (const auto& chunks : chunkings) {
    std::vector<std::string> lines;
    // The callback gets the number that the cutter was built with, which tells whose line it is. A
    // string_view owns no characters, so the line is copied into a string to be compared after the
    // feeding.
    const sim::WorkerLine collect = [&](std::size_t worker, std::string_view line) {
      EXPECT_EQ(worker, 3U);
      lines.emplace_back(line);
    };
    sim::WorkerLines cut(3);
    // The cutter has to keep an unfinished line between calls: in the second chunking the first
    // line arrives as two pieces and is handed on once its newline comes.
    for (const std::string& chunk : chunks) {
      cut.Feed(chunk, collect);
    }
    // The last line has no newline to complete it, so it is handed over only by this call. The
    // empty line before it is kept as a line of its own.
    cut.Finish(collect);
    EXPECT_EQ(lines, (std::vector<std::string>{"[\"a\"]", "{\"seed\":1}", "", "{\"seed\":2}"})) << chunks.size();
  }
}

TEST(SweepRunTest, EachRunRecordsWhetherItHeldWhenItHappenedAndWhoWasChosen) {
  const sim::Level level = ReadChooser();
  std::vector<std::string> what;
  // Starts at seed 10 and makes 40 runs, so the seeds are 10 to 49, and outcome i has to belong to
  // seed 10 + i. The call also fills in one description for each expectation, in the level's
  // order.
  const auto outcomes = sim::RunSeeds(level, &ScriptModuleInit, 10, 40, sim::kEngineCallsByDefault, what);
  ASSERT_EQ(outcomes.size(), 40U);
  ASSERT_EQ(what.size(), 2U);
  EXPECT_EQ(what[0], "\"TurnOn\" from Chooser to LampA at 1s");
  std::map<std::string, int> chosen;
  for (std::uint32_t i = 0; i < outcomes.size(); ++i) {
    const sim::RunOutcome& run = outcomes[i];
    EXPECT_EQ(run.seed, 10 + i);
    ASSERT_EQ(run.expectations.size(), 2U);
    const sim::ExpectationOutcome& lampA = run.expectations[0];
    // Without a count, only the first "TurnOn" is told.
    ASSERT_EQ(lampA.receivers.size(), 1U) << run.seed;
    EXPECT_EQ(lampA.receivers.begin()->second, 1U);
    // Receivers are keyed by name and object number. LampA is the second object in the level and
    // LampB the third, hence "LampA #2" and "LampB #3".
    const std::string receiver = lampA.receivers.begin()->first;
    ++chosen[receiver];
    // It held exactly when LampA was the one chosen, and then at 1s.
    EXPECT_EQ(lampA.held, receiver == "LampA #2") << run.seed;
    EXPECT_EQ(lampA.at.has_value(), lampA.held) << run.seed;
    if (lampA.at) {
      EXPECT_EQ(*lampA.at, 1000);
    }
    EXPECT_TRUE(run.expectations[1].held);
    EXPECT_FALSE(run.expectations[1].at);  // a state check has no time
    EXPECT_TRUE(run.faults.empty());

    // The same seed run alone gives the same outcome.
    sim::RunOptions options;
    options.seed = run.seed;
    EXPECT_EQ(sim::RunLevel(level, &ScriptModuleInit, options).expectations[0].held, lampA.held) << run.seed;
  }
  EXPECT_EQ(chosen.size(), 2U);  // both lamps are chosen in 40 runs
  // The sum shows that no receiver but the two lamps was recorded. It comes after the size check
  // because indexing a map adds a missing name.
  EXPECT_EQ(chosen["LampA #2"] + chosen["LampB #3"], 40);
}

TEST(SweepReportTest, TheSummaryCountsRunsAndListsTheFirstFailingSeedsAsCommands) {
  const sim::Level level = ReadChooser();
  std::vector<std::string> what;
  // Seeds start at 0 here, so a seed is also the index of its outcome, which the loop over the
  // failed seeds relies on.
  const auto outcomes = sim::RunSeeds(level, &ScriptModuleInit, 0, 60, sim::kEngineCallsByDefault, what);
  const sim::SweepSummary summary = sim::Summarise("chooser.toml", level, outcomes, what, 0, std::nullopt);
  ASSERT_EQ(summary.expectations.size(), 2U);
  const sim::ExpectationSummary& lampA = summary.expectations[0];
  EXPECT_EQ(lampA.held + lampA.failed, 60U);
  // There must be more failures than the list has room for, or the next check could not show that
  // the list is cut at its limit.
  EXPECT_GT(lampA.failed, sim::kListedSeeds);
  ASSERT_EQ(lampA.failedSeeds.size(), sim::kListedSeeds);
  for (const std::uint32_t seed : lampA.failedSeeds) {
    EXPECT_FALSE(outcomes[seed].expectations[0].held) << seed;
  }
  ASSERT_TRUE(lampA.times);
  // Times come only from runs in which the expectation held; a failed run has none to add.
  EXPECT_EQ(lampA.times->count, lampA.held);
  ASSERT_EQ(lampA.receivers.size(), 2U);
  EXPECT_EQ(lampA.receivers[0].count, lampA.held);  // LampA, by name first
  EXPECT_EQ(summary.expectations[1].held, 60U);
  EXPECT_FALSE(summary.expectations[1].times);
  EXPECT_FALSE(summary.passed);

  // Passing at a rate: just at the observed rate, not above it.
  const sim::Rate observed = sim::RateOf(lampA.held, 60);
  EXPECT_TRUE(sim::Summarise("chooser.toml", level, outcomes, what, 0, sim::Rate{observed.basisPoints - 1}).passed);
  EXPECT_FALSE(sim::Summarise("chooser.toml", level, outcomes, what, 0, sim::Rate{observed.basisPoints + 1}).passed);

  std::ostringstream text;
  sim::PrintSweep(summary, text);
  // The command must stand on a line of its own, indented by four spaces, so that it can be copied
  // whole. It is built with the same function that the command test below checks in detail.
  EXPECT_NE(text.str().find("    " + sim::RunCommandFor("tolvane-sim", "chooser.toml", lampA.failedSeeds[0]) + "\n"),
            std::string::npos)
      << text.str();
  EXPECT_NE(text.str().find("FAILED: "), std::string::npos);
}

// A chooser's "TurnOn" to LampA counted and held to a rate, the same event
// within a window, and another lamp's.
const std::string kCounted = R"(
[[object]]
name = "Chooser"
[[object]]
name = "LampA"
[[object]]
name = "LampB"
[[expect]]
message = "TurnOn"
from = "Chooser"
to = "LampA"
count = [1, 3]
rate = ["40%", "100%"]
[[expect]]
message = "TurnOn"
from = "Chooser"
to = "LampA"
within = ["0ms", "5s"]
[[expect]]
message = "TurnOn"
from = "Chooser"
to = "LampB"
)";

// Builds one expectation's outcome by hand. The count found is left empty unless given, as for an
// expectation that sets no count.
sim::ExpectationOutcome Outcome(bool held, std::optional<std::int64_t> at,
                                std::map<std::string, std::uint64_t> receivers,
                                std::optional<std::int64_t> found = std::nullopt) {
  return sim::ExpectationOutcome{held, at, std::move(receivers), found};
}

TEST(SweepReportTest, ACountIsGivenPerRunWithEveryArrivalsReceiverAndOneEventsTimesOnce) {
  sim::Diagnostics diagnostics("counted.toml");
  const auto level = sim::ReadLevel("counted.toml", kCounted, sim::ScriptNames(), diagnostics);
  ASSERT_TRUE(level);
  ASSERT_TRUE(level->expectations[0].rate);
  // Percentages in the level are stored in hundredths, so "40%" becomes 4000.
  EXPECT_EQ(level->expectations[0].rate->least, 4000);
  EXPECT_EQ(level->expectations[0].rate->most, 10000);
  EXPECT_FALSE(level->expectations[1].rate);
  std::vector<sim::RunOutcome> outcomes;
  // Per run: how many "TurnOn" went to LampA, to LampB.
  const std::pair<std::uint64_t, std::uint64_t> sent[] = {{2, 1}, {0, 3}, {3, 0}, {1, 2}};
  for (const auto& [toA, toB] : sent) {
    sim::RunOutcome run;
    // Taken before the outcome is added, so the seeds are 0 to 3 and match the positions in the
    // list.
    run.seed = static_cast<std::uint32_t>(outcomes.size());
    const std::optional<std::int64_t> at = toA > 0 ? std::optional<std::int64_t>(1000) : std::nullopt;
    std::map<std::string, std::uint64_t> every;
    for (const auto& [lamp, times] : {std::pair{"LampA #2", toA}, std::pair{"LampB #3", toB}}) {
      // A lamp that got nothing is left out of the map and not entered with a 0.
      if (times > 0) {
        every[lamp] = times;
      }
    }
    const std::string first = toA > 0 ? "LampA #2" : "LampB #3";
    // The counted expectation is given all receivers of the run and the number sent to LampA. The
    // other two are given just the first receiver, as outcomes without a count are.
    run.expectations = {Outcome(toA > 0, at, every, static_cast<std::int64_t>(toA)), Outcome(toA > 0, at, {{first, 1}}),
                        Outcome(toB > 0, toB > 0 ? std::optional<std::int64_t>(2000) : std::nullopt, {{first, 1}})};
    outcomes.push_back(std::move(run));
  }
  const sim::SweepSummary summary = sim::Summarise("counted.toml", *level, outcomes, {"a", "b", "c"}, 0, std::nullopt);
  ASSERT_EQ(summary.expectations.size(), 3U);
  const sim::ExpectationSummary& counted = summary.expectations[0];
  ASSERT_TRUE(counted.counts);
  EXPECT_EQ(counted.counts->min, 0);
  EXPECT_EQ(counted.counts->max, 3);
  // Counts from 0 to 3 lie one apart, so the histogram has four bins of width 1.
  ASSERT_EQ(counted.counts->histogram.size(), 4U);
  for (const sim::Bin& bin : counted.counts->histogram) {
    EXPECT_EQ(bin.count, 1U) << "count " << bin.from;  // 0, 1, 2 and 3 once each
  }
  // Every arrival counts: 6 to LampA and 6 to LampB, not the first of each run.
  EXPECT_TRUE(counted.everyArrival);
  EXPECT_EQ(counted.arrivals, 12U);
  ASSERT_EQ(counted.receivers.size(), 2U);
  EXPECT_EQ(counted.receivers[0].count, 6U);
  EXPECT_EQ(counted.receivers[1].count, 6U);
  // 3 of 4 runs: the interval reaches below 40%, so the rate fails.
  EXPECT_EQ(counted.held, 3U);
  EXPECT_FALSE(counted.heldAtRate);
  EXPECT_FALSE(summary.passed);

  const sim::ExpectationSummary& within = summary.expectations[1];
  EXPECT_FALSE(within.everyArrival);
  EXPECT_FALSE(within.counts);
  EXPECT_EQ(within.arrivals, 4U);  // one first "TurnOn" per run
  // The index of the earlier expectation about the same event, whose times are not given a second
  // time. An empty optional does not equal 0, so this also checks that it is set.
  EXPECT_EQ(within.sameTimesAs, 0U);
  EXPECT_FALSE(summary.expectations[0].sameTimesAs);
  EXPECT_FALSE(summary.expectations[2].sameTimesAs);  // to another lamp

  std::ostringstream text;
  sim::PrintSweep(summary, text);
  EXPECT_NE(text.str().find("\n  first happened: as for :8:1 above\n"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("\n  every \"TurnOn\" from Chooser, 12 in all, went to: LampA #2 6 (50%), LampB #3 6 "
                            "(50%)\n"),
            std::string::npos)
      << text.str();
  const auto json = sim::SweepJson(summary);
  EXPECT_FALSE(json["expectations"][1].contains("times"));
  EXPECT_EQ(json["expectations"][1]["times_as_for"]["line"], 8);
  EXPECT_EQ(json["expectations"][0]["found"]["max"], 3);
  EXPECT_EQ(json["expectations"][0]["expected_rate"]["passed"], false);
}

TEST(SweepReportTest, AnExpectationWithARateIsJudgedByItAloneNotByEveryRun) {
  const sim::Level level = ReadChooser();
  std::vector<sim::RunOutcome> outcomes;
  for (std::uint32_t seed = 0; seed < 1000; ++seed) {
    sim::RunOutcome run;
    run.seed = seed;
    const bool held = seed % 3 == 0;  // 334 of 1000
    // The second expectation holds in each run, so the verdict turns on the first one alone.
    run.expectations = {Outcome(held, std::nullopt, {}), Outcome(true, std::nullopt, {})};
    outcomes.push_back(std::move(run));
  }
  // For 334 of 1000 the interval is about 30.5% to 36.4%. It lies within 30% to 37%, is clear of
  // 45% to 55%, and contains the single share 33.33%.
  const std::pair<sim::ShareRange, bool> rates[] = {
      {{3000, 3700, false}, true}, {{4500, 5500, false}, false}, {{3333, 3333, true}, true}};
  for (const auto& [rate, passes] : rates) {
    // Each rate is set on a fresh copy, so the shared level stays without one for the last check.
    sim::Level rated = level;
    rated.expectations[0].rate = rate;
    EXPECT_EQ(sim::Summarise("chooser.toml", rated, outcomes, {"a", "b"}, 0, std::nullopt).passed, passes)
        << rate.least;
    // --min-rate is for the expectations without a rate.
    EXPECT_EQ(sim::Summarise("chooser.toml", rated, outcomes, {"a", "b"}, 0, sim::Rate{9000}).passed, passes)
        << rate.least;
  }
  EXPECT_FALSE(sim::Summarise("chooser.toml", level, outcomes, {"a", "b"}, 0, std::nullopt).passed);
}

TEST(SweepReportTest, CommandsNameTheProgramAsCalledAndQuoteWhatTheShellWouldSplit) {
  struct Case {
    const char* program;
    const char* file;
    // Empty when no module was given, and then the command has no --module.
    const char* module;
    sim::Shell shell;
    bool forced;
    const char* command;
  };
  using sim::Shell;
  // A Posix file name with a space or a backslash goes in single quotes, since an unquoted
  // backslash would be taken by the shell. The program's path and Windows names go in double
  // quotes. The order is fixed: --module before run, --force after the seed.
  const Case cases[] = {
      {"tolvane-sim", "examples/vault.toml", "", Shell::Posix, false, "tolvane-sim run examples/vault.toml --seed 12"},
      {"tolvane-sim", "my levels/vault.toml", "", Shell::Posix, false,
       "tolvane-sim run 'my levels/vault.toml' --seed 12"},
      {"tolvane-sim", "a\\b.toml", "", Shell::Posix, false, "tolvane-sim run 'a\\b.toml' --seed 12"},
      {"tolvane-sim", "broken.toml", "", Shell::Posix, true, "tolvane-sim run broken.toml --seed 12 --force"},
      {"build/native/sim/tolvane-sim", "a.toml", "", Shell::Posix, false,
       "build/native/sim/tolvane-sim run a.toml --seed 12"},
      {"/opt/my tools/tolvane-sim", "a.toml", "", Shell::Posix, false,
       "\"/opt/my tools/tolvane-sim\" run a.toml --seed 12"},
      {"tolvane-sim.exe", "a.toml", "", Shell::Windows, false, "tolvane-sim.exe run a.toml --seed 12"},
      {"C:\\Tools\\tolvane-sim.exe", "a.toml", "", Shell::Windows, false,
       "C:\\Tools\\tolvane-sim.exe run a.toml --seed 12"},
      // cmd keeps single quotes as part of a name, and backslashes need none.
      {"tolvane-sim.exe", "levels\\vault.toml", "", Shell::Windows, false,
       "tolvane-sim.exe run levels\\vault.toml --seed 12"},
      {"tolvane-sim.exe", "C:\\My Levels\\vault.toml", "", Shell::Windows, true,
       "tolvane-sim.exe run \"C:\\My Levels\\vault.toml\" --seed 12 --force"},
      // A sweep given another module repeats its runs only with that module.
      {"tolvane-sim.exe", "a.toml", "..\\My Mod\\tolvane.osm", Shell::Windows, false,
       "tolvane-sim.exe --module \"..\\My Mod\\tolvane.osm\" run a.toml --seed 12"},
      {"tolvane-sim.exe", "a.toml", "mod\\tolvane.osm", Shell::Windows, false,
       "tolvane-sim.exe --module mod\\tolvane.osm run a.toml --seed 12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sim::RunCommandFor(c.program, c.file, 12, c.forced, c.module, c.shell), c.command) << c.file;
  }
}

}  // namespace
