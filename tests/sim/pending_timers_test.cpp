// Timers still pending when a run ends: listed in the summary, as text and as
// JSON lines, each with the `until` that lets it fire.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "sim/report/json_lines.h"
#include "sim/report/report.h"
#include "sim/text/duration.h"
#include "tests/sim/run_support.h"

namespace {

// A level that ends with two timers still waiting is run and reported both as text and as JSON
// lines, whose last entries the tests read from the end backwards. The JSON entries also feed a
// second round: the `until` each one suggests becomes the end of a longer run, whose trace must
// show the timer firing. Two more levels, given as text, cover timers for which no `until` may be
// suggested.
const std::string kLevel = std::string(TOLVANE_SOURCE_DIR) + "/tests/sim/levels/pending_timers.toml";

// EXPECT and not ASSERT, since GoogleTest's ASSERT macros return without a value and so fit only
// void functions. On a level that does not read, the failure is recorded and an empty level goes
// on to the caller.
sim::Level ReadPendingLevel() {
  sim::Diagnostics diagnostics(kLevel);
  auto level = sim::ReadLevelFile(kLevel, sim::ScriptNames(), diagnostics);
  EXPECT_TRUE(level.has_value());
  return level.value_or(sim::Level{});
}

std::vector<std::string> TextLines(const sim::RunResult& result, const sim::ReportOptions& options) {
  std::ostringstream out;
  sim::PrintReport("level.toml", result, options, out);
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// Keeps the order of the report, so that entry 0 is the first timer it lists.
std::vector<nlohmann::json> PendingLines(const sim::RunResult& result) {
  std::vector<nlohmann::json> pending;
  for (const std::string& text : sim::JsonLines("level.toml", result)) {
    nlohmann::json line = nlohmann::json::parse(text);
    if (line["kind"] == "pending_timer") {
      pending.push_back(std::move(line));
    }
  }
  return pending;
}

TEST(PendingTimersTest, TheSummaryListsThemBeforeTheCount) {
  const sim::RunResult result = sim::RunLevel(ReadPendingLevel(), &ScriptModuleInit, {});
  ASSERT_TRUE(result.Passed());
  // Quiet or not, the report must end with the same three lines.
  for (const bool quiet : {false, true}) {
    const std::vector<std::string> lines = TextLines(result, {false, quiet});
    // The indexes below count back from size(), which is unsigned: with fewer than three lines the
    // subtraction would wrap round.
    ASSERT_LE(3U, lines.size());
    // The run ended at 2s and the timer is due at 6s. The suggestion is the due time itself, as a
    // run includes the moment it ends at.
    EXPECT_EQ("still pending at the end: timer #1 \"TurnOn\" for SlowTimer #2, due at 6s; until = \"6s\" lets it fire",
              lines[lines.size() - 3]);
    EXPECT_EQ(
        "still pending at the end: timer #2 \"Repeat\" for Tolling #3, repeating, next due at 2.5s; until = \"2.5s\" "
        "lets it fire",
        lines[lines.size() - 2]);
    EXPECT_EQ("2 of 2 expectations held; the run ended at 2s", lines.back());
  }

  // Same order as in the text: the two timers, then the summary as the last line. `t` is the run's
  // end and `due` the timer's moment, both in milliseconds.
  const std::vector<std::string> json = sim::JsonLines("level.toml", result);
  ASSERT_LE(3U, json.size());
  EXPECT_EQ(
      R"({"t":2000,"depth":0,"kind":"pending_timer","from":"","from_id":0,"to":"SlowTimer","to_id":2,"name":"TurnOn",)"
      R"("data":null,"timer":1,"due":6000,"repeating":false,"until":"6s","text":"still pending at the end: timer #1 )"
      R"(\"TurnOn\" for SlowTimer #2, due at 6s; until = \"6s\" lets it fire"})",
      json[json.size() - 3]);
  EXPECT_EQ(2, nlohmann::json::parse(json.back())["pending"]);
}

// Fed back as the level's `until`, each suggestion lets its timer fire at
// the moment it was due.
TEST(PendingTimersTest, TheSuggestedUntilLetsTheTimerFire) {
  const sim::Level level = ReadPendingLevel();
  const std::vector<nlohmann::json> pending = PendingLines(sim::RunLevel(level, &ScriptModuleInit, {}));
  ASSERT_EQ(2U, pending.size());
  for (const nlohmann::json& timer : pending) {
    sim::RunOptions options;
    // The text is parsed back as a user would write it, so a suggestion that ParseDuration cannot
    // read fails here.
    options.until = sim::ParseDuration(timer["until"].get<std::string>());
    ASSERT_TRUE(options.until.has_value()) << timer["until"];
    const sim::RunResult longer = sim::RunLevel(level, &ScriptModuleInit, options);
    bool fired = false;
    for (const sim::TraceEvent& event : longer.events) {
      // A timer fires as a message called "Timer" whose `more` holds the timer's own name. Target,
      // name and time must all match: SlowTimer's "TurnOn" at 6000, Tolling's "Repeat" at 2500.
      // The tests of kind and name come first, so `more` is looked into only for such messages.
      fired = fired || (event.kind == "message" && event.name == "Timer" && event.to == timer["to_id"] &&
                        event.more["timer"] == timer["name"].get<std::string>() && event.t == timer["due"]);
    }
    EXPECT_TRUE(fired) << timer["text"];
  }
}

// No `until` helps a timer due past the 32-bit clock's end, nor one the run
// stopped before.
TEST(PendingTimersTest, NoUntilWhereNoRunCanReachIt) {
  struct Case {
    std::string level;
    std::string line;
  };
  // Equal min_time and max_time leave nothing to chance. In the first case 1000 + 2147483647 ms is
  // 35791min 24.647s, one second past the largest 32-bit value. In the second, Later is due at 500
  // + 2000 = 2500 ms, which is before the level's `until` of 5s; a later end would not help,
  // because the run stops at 1s whatever its end.
  const std::vector<Case> cases = {
      {"until = \"5s\"\n[[object]]\nname = \"Pulse\"\nscripts = [\"TrapRandomTimer\"]\n"
       "note = \"min_time=2147483647;max_time=2147483647\"\n[[step]]\nat = \"1s\"\nsend = \"TurnOn\"\nto = \"Pulse\"\n",
       "still pending at the end: timer #1 \"TurnOn\" for Pulse #1, due at 35791min 24.647s, past the latest time a "
       "run reaches (35791min 23.647s), so it never fires"},
      // A timer that waits no time relaying to itself stops the run at 1s,
      // before Later's timer was due.
      {"until = \"5s\"\n[[object]]\nname = \"Later\"\nscripts = [\"TrapRandomTimer\"]\n"
       "note = \"min_time=2000;max_time=2000\"\n[[object]]\nname = \"Pulse\"\nscripts = [\"TrapRandomTimer\"]\n"
       "note = \"min_time=0;max_time=0\"\n[[link]]\nflavor = \"ControlDevice\"\nfrom = \"Pulse\"\nto = \"Pulse\"\n"
       "[[step]]\nat = \"500ms\"\nsend = \"TurnOn\"\nto = \"Later\"\n"
       "[[step]]\nat = \"1s\"\nsend = \"TurnOn\"\nto = \"Pulse\"\n",
       "still pending at the end: timer #1 \"TurnOn\" for Later #1, due at 2.5s"},
  };
  for (const Case& c : cases) {
    const sim::RunResult result = RunToml(c.level);
    const std::vector<nlohmann::json> pending = PendingLines(result);
    ASSERT_EQ(1U, pending.size()) << c.level;
    // The key is left out altogether, not set to null.
    EXPECT_FALSE(pending[0].contains("until")) << pending[0];
    EXPECT_EQ(c.line, pending[0]["text"]);
  }
}

}  // namespace
