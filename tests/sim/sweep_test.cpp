// The sweep's statistics, its record of one run and its report.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "sim/sweep/sweep_report.h"
#include "sim/sweep/sweep_run.h"
#include "sim/sweep/sweep_stats.h"
#include "sim/sweep/worker_lines.h"
#include "tests/sim/run_support.h"

namespace {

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
  for (const Case& c : cases) {
    const sim::Interval interval = sim::WilsonInterval(c.held, c.runs);
    EXPECT_EQ(interval.low.basisPoints, c.low) << c.held << " of " << c.runs;
    EXPECT_EQ(interval.high.basisPoints, c.high) << c.held << " of " << c.runs;
  }
}

TEST(SweepStatsTest, RatesRoundHalfUpToHundredthsOfAPercent) {
  EXPECT_EQ(sim::RateOf(2, 3).basisPoints, 6667);
  EXPECT_EQ(sim::RateOf(1, 3).basisPoints, 3333);
  EXPECT_EQ(sim::RateOf(1, 20000).basisPoints, 1);  // 0.005% rounds up
  EXPECT_EQ(sim::RateOf(7, 7).basisPoints, 10000);
  EXPECT_EQ(sim::PercentText(sim::Rate{9962}), "99.62%");
  EXPECT_EQ(sim::PercentText(sim::Rate{10000}), "100%");
  EXPECT_EQ(sim::PercentText(sim::Rate{5}), "0.05%");
  EXPECT_EQ(sim::PercentText(sim::Rate{1230}), "12.30%");
}

TEST(SweepStatsTest, PercentilesAreOfTheNearestRank) {
  std::vector<std::int64_t> values;
  for (std::int64_t v = 100; v >= 1; --v) {
    values.push_back(v * 10);  // 10..1000, unsorted
  }
  const sim::Distribution d = sim::DistributionOf(values);
  EXPECT_EQ(d.count, 100U);
  EXPECT_EQ(d.min, 10);
  EXPECT_EQ(d.p5, 50);
  EXPECT_EQ(d.p50, 500);
  EXPECT_EQ(d.p95, 950);
  EXPECT_EQ(d.max, 1000);

  const sim::Distribution one = sim::DistributionOf({42});
  EXPECT_EQ(one.p5, 42);
  EXPECT_EQ(one.p95, 42);
}

TEST(SweepStatsTest, TheHistogramHasBinsOfARoundWidthThatCountEveryValue) {
  struct Case {
    std::vector<std::int64_t> values;
    std::int64_t width;
    std::vector<std::uint64_t> counts;  // from the first bin, at the width below min
  };
  const Case cases[] = {
      // 1.5 s in ten bins of 150 ms: 200 ms is the round width, from 600ms.
      {{600, 601, 700, 1000, 1599, 2100, 2100}, 200, {3, 0, 1, 0, 1, 0, 0, 2}},
      // 35 to 40 minutes: half minutes, the last bin holding 40min alone.
      {{2100000, 2130000, 2160000, 2400000}, 30000, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1}},
      // A few ms apart: one bin per ms; one value: one bin.
      {{5, 7}, 1, {1, 0, 1}},
      {{42}, 1, {1}},
      // Not at a multiple of the width: the first bin starts below min.
      {{1250, 1390}, 20, {1, 0, 0, 0, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    const sim::Distribution d = sim::DistributionOf(c.values);
    ASSERT_EQ(d.histogram.size(), c.counts.size()) << c.values.front();
    for (std::size_t i = 0; i < d.histogram.size(); ++i) {
      const sim::Bin& bin = d.histogram[i];
      EXPECT_EQ(bin.to - bin.from + 1, c.width) << c.values.front() << " bin " << i;
      EXPECT_EQ(bin.from % c.width, 0) << c.values.front() << " bin " << i;
      EXPECT_EQ(bin.count, c.counts[i]) << c.values.front() << " bin " << i;
    }
    EXPECT_LE(d.histogram.front().from, d.min);
    EXPECT_GT(d.histogram.front().from + c.width, d.min);
    EXPECT_GE(d.histogram.back().to, d.max);
  }
}

TEST(SweepRunTest, OutcomeLinesReadBackAndRejectWhatTheyAreNot) {
  sim::RunOutcome outcome;
  outcome.seed = 4000000000U;
  outcome.faults = {"the engine saw misuse: \"quoted\"\n"};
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
    const sim::WorkerLine collect = [&](std::size_t worker, std::string_view line) {
      EXPECT_EQ(worker, 3U);
      lines.emplace_back(line);
    };
    sim::WorkerLines cut(3);
    for (const std::string& chunk : chunks) {
      cut.Feed(chunk, collect);
    }
    cut.Finish(collect);
    EXPECT_EQ(lines, (std::vector<std::string>{"[\"a\"]", "{\"seed\":1}", "", "{\"seed\":2}"})) << chunks.size();
  }
}

TEST(SweepRunTest, EachRunRecordsWhetherItHeldWhenItHappenedAndWhoWasChosen) {
  const sim::Level level = ReadChooser();
  std::vector<std::string> what;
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
  EXPECT_EQ(chosen["LampA #2"] + chosen["LampB #3"], 40);
}

TEST(SweepReportTest, TheSummaryCountsRunsAndListsTheFirstFailingSeedsAsCommands) {
  const sim::Level level = ReadChooser();
  std::vector<std::string> what;
  const auto outcomes = sim::RunSeeds(level, &ScriptModuleInit, 0, 60, sim::kEngineCallsByDefault, what);
  const sim::SweepSummary summary = sim::Summarise("chooser.toml", level, outcomes, what, 0, std::nullopt);
  ASSERT_EQ(summary.expectations.size(), 2U);
  const sim::ExpectationSummary& lampA = summary.expectations[0];
  EXPECT_EQ(lampA.held + lampA.failed, 60U);
  EXPECT_GT(lampA.failed, sim::kListedSeeds);
  ASSERT_EQ(lampA.failedSeeds.size(), sim::kListedSeeds);
  for (const std::uint32_t seed : lampA.failedSeeds) {
    EXPECT_FALSE(outcomes[seed].expectations[0].held) << seed;
  }
  ASSERT_TRUE(lampA.times);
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
  EXPECT_NE(text.str().find("    " + sim::RunCommandFor("tolvane-sim", "chooser.toml", lampA.failedSeeds[0]) + "\n"),
            std::string::npos)
      << text.str();
  EXPECT_NE(text.str().find("FAILED: "), std::string::npos);
}

TEST(SweepReportTest, CommandsNameTheProgramAsCalledAndQuoteWhatTheShellWouldSplit) {
  struct Case {
    const char* program;
    const char* file;
    bool forced;
    const char* command;
  };
  const Case cases[] = {
      {"tolvane-sim", "examples/vault.toml", false, "tolvane-sim run examples/vault.toml --seed 12"},
      {"tolvane-sim", "my levels/vault.toml", false, "tolvane-sim run 'my levels/vault.toml' --seed 12"},
      {"tolvane-sim", "broken.toml", true, "tolvane-sim run broken.toml --seed 12 --force"},
      {"build/native/sim/tolvane-sim", "a.toml", false, "build/native/sim/tolvane-sim run a.toml --seed 12"},
      {"tolvane-sim.exe", "a.toml", false, "tolvane-sim.exe run a.toml --seed 12"},
      {"/opt/my tools/tolvane-sim", "a.toml", false, "'/opt/my tools/tolvane-sim' run a.toml --seed 12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sim::RunCommandFor(c.program, c.file, 12, c.forced), c.command);
  }
}

}  // namespace
