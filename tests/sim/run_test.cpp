// Running levels: the timeline, the trace and the expectations' outcomes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "sim/report/json_lines.h"
#include "sim/report/report.h"
#include "sim/text/duration.h"
#include "tests/sim/run_support.h"

namespace {

// Short levels written as TOML are run through RunToml, and the tests compare what comes back: the
// trace in `events`, the outcome of each [[expect]] in `expectations`, and `faults`, `end` and
// `stoppedAt` for the run as a whole. Most tables append one [[expect]] per case to a fixed level,
// which is why they assert a single expectation before reading entry 0. An expectation's `what`
// restates what was asked and its `account` tells what happened instead or when. The last tests
// print whole results as text and JSON.
std::string WithExpectation(const std::string& expect) { return kVault + "[[expect]]\n" + expect; }

TEST(RunTest, TheTraceShowsWhatTheScriptsDidNestedUnderItsCause) {
  const sim::RunResult result = RunToml(kVault);
  std::vector<std::string> lines;
  for (const sim::TraceEvent& event : result.events) {
    // Two spaces per level of depth, so that a line stands under the one that caused it.
    lines.push_back(std::to_string(event.t) + " " + std::string(2 * static_cast<std::size_t>(event.depth), ' ') +
                    event.text);
  }
  // Objects are numbered from 1 in the order the level declares them. With seed 7 the delay drawn
  // between 500 ($vault_delay) and 2000 is 1767, so the timer set at 100 fires at 1867. Its
  // message is back at depth 0, as the clock sends it and no step or script does.
  const std::vector<std::string> expected = {
      "0 step: the level loads: each script is created and receives \"BeginScript\"",
      "0   engine -> VaultTimer #2: BeginScript",
      "100 step: send \"TurnOn\" from Lever to VaultTimer",
      "100   Lever #1 -> VaultTimer #2: TurnOn",
      "100     timer #1 \"TurnOn\" for VaultTimer #2 in 1.767s",
      "1867 engine -> VaultTimer #2: Timer \"TurnOn\"",
      "1867   VaultTimer #2 -> VaultDoor #3: TurnOn"};
  EXPECT_EQ(expected, lines);
  EXPECT_TRUE(result.Passed());
  // The run goes on to its `until` although nothing happens after 1867.
  EXPECT_EQ(3000, result.end);
}

TEST(RunTest, AMessageOutsideItsWindowFailsWithTheTimeItDidArrive) {
  const sim::RunResult result = RunToml(
      WithExpectation("message = \"TurnOn\"\nfrom = \"VaultTimer\"\nto = \"VaultDoor\"\nwithin = [\"3s\", \"4s\"]\n"));
  ASSERT_EQ(1U, result.expectations.size());
  EXPECT_FALSE(result.expectations[0].held);
  EXPECT_EQ("\"TurnOn\" from VaultTimer to VaultDoor within 3s..4s", result.expectations[0].what);
  // The run ends at 3s, just where the window opens, so the account says it ended before the end
  // of the window and not before the window. The sender is left out here because the expectation
  // names it; the cases below name none and get "from VaultTimer #2".
  EXPECT_EQ(
      "it arrived at 1.867s instead; the run ended at 3s, before the end of its window; until = \"4s\" reaches it",
      result.expectations[0].account);
  EXPECT_FALSE(result.Passed());
}

TEST(RunTest, AnExpectationPastTheRunsEndSaysTheRunEndedFirstAndWhatUntilReachesIt) {
  // The suggested `until` is the end of the window, 6s for 5s..6s, because a shorter run would
  // leave part of it unseen. `at` acts as a window of one moment. The last window closes at 3s,
  // exactly when the run ends, so it was seen whole and its account has no remark about the end.
  const struct {
    const char* expect;
    const char* account;
  } cases[] = {
      {"message = \"TurnOn\"\nto = \"VaultDoor\"\nwithin = [\"5s\", \"6s\"]\n",
       "it arrived at 1.867s from VaultTimer #2 instead; the run ended at 3s, before its window; until = \"6s\" "
       "reaches it"},
      {"message = \"TurnOn\"\nto = \"VaultDoor\"\nwithin = [\"2s\", \"4s\"]\n",
       "it arrived at 1.867s from VaultTimer #2 instead; the run ended at 3s, before the end of its window; until = "
       "\"4s\" reaches it"},
      {"message = \"TurnOff\"\nto = \"VaultDoor\"\nat = \"4s\"\n",
       "no \"TurnOff\" reached VaultDoor; it received \"TurnOn\" at 1.867s; the run ended at 3s, before its window; "
       "until = \"4s\" reaches it"},
      {"debug = \"vector\"\nat = \"4s\"\n",
       "nothing of the kind happened; the run ended at 3s, before its window; until = \"4s\" reaches it"},
      {"message = \"TurnOn\"\nto = \"VaultDoor\"\nwithin = [\"2s\", \"3s\"]\n",
       "it arrived at 1.867s from VaultTimer #2 instead"},
  };
  for (const auto& c : cases) {
    const sim::RunResult result = RunToml(WithExpectation(c.expect));
    ASSERT_EQ(1U, result.expectations.size()) << c.expect;
    EXPECT_FALSE(result.expectations[0].held) << c.expect;
    EXPECT_EQ(c.account, result.expectations[0].account) << c.expect;
  }
}

TEST(RunTest, MessageExpectationsAccountForWhatDidArrive) {
  // The accounts go from near to far: the message in its window, the same message with other data,
  // other messages at the target, and none at all, as for Lever, which only sends. With `never`
  // the arrival at 1.867s is harmless to a window that closes at 1s, but breaks the expectation
  // that has no window.
  const struct {
    const char* expect;
    bool held;
    const char* account;
  } cases[] = {
      {"message = \"TurnOn\"\nto = \"VaultDoor\"\nat = \"1867ms\"\n", true, "it arrived at 1.867s from VaultTimer #2"},
      {"message = \"TurnOff\"\nto = \"VaultDoor\"\n", false,
       "no \"TurnOff\" reached VaultDoor; it received "
       "\"TurnOn\" at 1.867s"},
      {"message = \"TurnOn\"\nto = \"VaultDoor\"\ndata = 3\n", false,
       "no such message; \"TurnOn\" did arrive at VaultDoor at 1.867s from VaultTimer #2"},
      {"message = \"TurnOn\"\nto = \"Lever\"\n", false, "Lever received no message at all"},
      {"message = \"TurnOn\"\nto = \"VaultDoor\"\nnever = true\nwithin = [0, \"1s\"]\n", true, "it did not arrive"},
      {"message = \"TurnOn\"\nto = \"VaultDoor\"\nnever = true\n", false, "it arrived at 1.867s from VaultTimer #2"},
  };
  for (const auto& c : cases) {
    const sim::RunResult result = RunToml(WithExpectation(c.expect));
    ASSERT_EQ(1U, result.expectations.size()) << c.expect;
    EXPECT_EQ(c.held, result.expectations[0].held) << c.expect;
    EXPECT_EQ(c.account, result.expectations[0].account) << c.expect;
  }
}

// A bell rung three times by one "TurnOn", at 1s, 1.5s and 2s.
const std::string kTolling = R"(
until = "3s"
[[object]]
name = "Bell"
[[object]]
name = "Tolling"
scripts = ["TrapRelayRepeat"]
note = "repeat=3;interval=500"
[[link]]
flavor = "ControlDevice"
from = "Tolling"
to = "Bell"
[[step]]
at = "1s"
send = "TurnOn"
to = "Tolling"
[[expect]]
)";

TEST(RunTest, ACountIsHowManyTimesItHappensInItsWindow) {
  // The tolls come at 1s, 1.5s and 2s. Both ends of a count range belong to it, so [1, 3] accepts
  // three; the window 1.2s..1.8s contains just the toll at 1.5s, and 0..999ms closes 1 ms before
  // the first. The repeating timer is scheduled once, not once per toll, hence the count of 1 in
  // the last row.
  const struct {
    const char* expect;
    bool held;
    const char* what;
    const char* account;
  } cases[] = {
      {"message = \"TurnOn\"\nto = \"Bell\"\ncount = 3\n", true, "\"TurnOn\" to Bell exactly 3 times at some time",
       "it arrived 3 times: at 1s from Tolling #2, 1.5s from Tolling #2, 2s from Tolling #2"},
      {"message = \"TurnOn\"\nto = \"Bell\"\ncount = 2\n", false, "\"TurnOn\" to Bell exactly 2 times at some time",
       "it arrived 3 times: at 1s from Tolling #2, 1.5s from Tolling #2, 2s from Tolling #2"},
      {"message = \"TurnOn\"\nto = \"Bell\"\ncount = 1\nwithin = [\"1.2s\", \"1.8s\"]\n", true,
       "\"TurnOn\" to Bell exactly once within 1.2s..1.8s", "it arrived once: at 1.5s from Tolling #2"},
      {"message = \"TurnOn\"\nto = \"Bell\"\ncount = [1, 3]\n", true, "\"TurnOn\" to Bell 1 to 3 times at some time",
       "it arrived 3 times: at 1s from Tolling #2, 1.5s from Tolling #2, 2s from Tolling #2"},
      {"message = \"TurnOn\"\nto = \"Bell\"\ncount = [4, 10]\n", false, "\"TurnOn\" to Bell 4 to 10 times at some time",
       "it arrived 3 times: at 1s from Tolling #2, 1.5s from Tolling #2, 2s from Tolling #2"},
      {"message = \"TurnOn\"\nto = \"Bell\"\ncount = 0\nwithin = [0, \"999ms\"]\n", true,
       "\"TurnOn\" to Bell no time within 0ms..999ms",
       "it did not arrive then; it arrived at 1s from Tolling #2, "
       "1.5s from Tolling #2, 2s from Tolling #2 instead"},
      {"message = \"TurnOn\"\nto = \"Bell\"\ncount = 1\nwithin = [0, \"999ms\"]\n", false,
       "\"TurnOn\" to Bell exactly once within 0ms..999ms",
       "it did not arrive then; it arrived at 1s from Tolling #2, "
       "1.5s from Tolling #2, 2s from Tolling #2 instead"},
      {"effect = \"timer_scheduled\"\nobject = \"Tolling\"\nname = \"Repeat\"\ncount = 1\n", true,
       "timer_scheduled \"Repeat\" at Tolling exactly once at some time", nullptr},
  };
  for (const auto& c : cases) {
    // kTolling ends with an open [[expect]] header, so a case gives only the keys below it.
    const sim::RunResult result = RunToml(kTolling + c.expect);
    ASSERT_EQ(1U, result.expectations.size()) << c.expect;
    EXPECT_EQ(c.held, result.expectations[0].held) << c.expect;
    EXPECT_EQ(c.what, result.expectations[0].what) << c.expect;
    // A null account means that the row does not check that text.
    if (c.account != nullptr) {
      EXPECT_EQ(c.account, result.expectations[0].account) << c.expect;
    }
  }
}

TEST(RunTest, TheNearestOfAFailedExpectationComeNearestInTimeFirst) {
  // Bell sends nothing, so no arrival matches `from`, and the three from Tolling are listed as the
  // nearest. The toll at 2s is inside 1.9s..2.9s, the one at 1.5s is 0.4s away and the one at 1s
  // is 0.9s away, which reverses the order of the trace.
  const sim::RunResult result =
      RunToml(kTolling + "message = \"TurnOn\"\nfrom = \"Bell\"\nto = \"Bell\"\nwithin = [\"1.9s\", \"2.9s\"]\n");
  ASSERT_EQ(1U, result.expectations.size());
  EXPECT_EQ(
      "no such message; \"TurnOn\" did arrive at Bell at 2s from Tolling #2 with data 0, 1.5s from Tolling #2 with "
      "data 0, 1s from Tolling #2 with data 0",
      result.expectations[0].account);
}

// A trap that lends its flash to the player's archetype: at 1s the
// archetype's links to DimFlash and then to WhiteFlash are made and removed.
std::string FlashTrapWith(const std::string& expect) {
  // The level's two links take numbers 1 and 2, so links made during the run start at #3.
  // PlayerBody is an archetype and has a negative number, #-1, while objects count up from 1.
  return R"(
[[archetype]]
name = "PlayerBody"
[[object]]
name = "DimFlash"
[[object]]
name = "WhiteFlash"
[[object]]
name = "Player"
archetype = "PlayerBody"
[[object]]
name = "FlashTrap"
scripts = ["TrapRenderFlash"]
[[link]]
flavor = "RenderFlash"
from = "FlashTrap"
to = "WhiteFlash"
[[link]]
flavor = "RenderFlash"
from = "PlayerBody"
to = "DimFlash"
[[step]]
at = "1s"
send = "TurnOn"
to = "FlashTrap"
[[expect]]
)" + expect;
}

TEST(RunTest, ALinkEffectIsAtEitherEndAndTakesTheEndsAsFromAndTo) {
  // `object` matches a link at either end: PlayerBody as the source, DimFlash as the target.
  // `from` and `to` respect direction, so the pair turned round fails. FlashTrap fails too, since
  // the links made at 1s run from PlayerBody; its own link #1 was there from the start. Link #2 to
  // DimFlash is removed, and a new one to it is made as #4.
  const struct {
    const char* expect;
    bool held;
    const char* account;
  } cases[] = {
      {"effect = \"link_created\"\nobject = \"PlayerBody\"\nat = \"1s\"\ncount = 2\n", true,
       "it happened 2 times: at 1s + link #3 RenderFlash PlayerBody #-1 -> WhiteFlash #2, "
       "1s + link #4 RenderFlash PlayerBody #-1 -> DimFlash #1"},
      {"effect = \"link_destroyed\"\nobject = \"DimFlash\"\n", true,
       "it happened at 1s - link #2 RenderFlash PlayerBody #-1 -> DimFlash #1"},
      {"effect = \"link_created\"\nfrom = \"PlayerBody\"\nto = \"DimFlash\"\n", true,
       "it happened at 1s + link #4 RenderFlash PlayerBody #-1 -> DimFlash #1"},
      {"effect = \"link_created\"\nfrom = \"DimFlash\"\nto = \"PlayerBody\"\n", false,
       "it did not happen; the nearest were at 1s + link #3 RenderFlash PlayerBody #-1 -> WhiteFlash #2, "
       "1s + link #4 RenderFlash PlayerBody #-1 -> DimFlash #1"},
      {"effect = \"link_created\"\nobject = \"FlashTrap\"\n", false,
       "it did not happen; the nearest were at 1s + link #3 RenderFlash PlayerBody #-1 -> WhiteFlash #2, "
       "1s + link #4 RenderFlash PlayerBody #-1 -> DimFlash #1"},
  };
  for (const auto& c : cases) {
    const sim::RunResult result = RunToml(FlashTrapWith(c.expect));
    ASSERT_EQ(1U, result.expectations.size()) << c.expect;
    EXPECT_EQ(c.held, result.expectations[0].held) << c.expect;
    EXPECT_EQ(c.account, result.expectations[0].account) << c.expect;
  }
}

TEST(RunTest, TheSeedDecidesTheDrawsAndTheOptionOverridesTheLevel) {
  sim::RunOptions options;
  // Takes the place of the level's own seed = 7.
  options.seed = 8;
  // Gives the delay of the first timer the run schedules, or -1 when there is none. Both returns
  // must have the same type, as the lambda's return type is deduced from them.
  const auto delayOf = [](const sim::RunResult& result) {
    for (const sim::TraceEvent& event : result.events) {
      if (event.kind == "timer_scheduled") {
        return event.more["delay"].get<std::int32_t>();
      }
    }
    return -1;
  };
  EXPECT_EQ(1767, delayOf(RunToml(kVault)));
  // Two separate runs with seed 8 must draw alike; the next line makes sure the draw is not the
  // one seed 7 gives, so the option did take effect.
  EXPECT_EQ(delayOf(RunToml(kVault, options)), delayOf(RunToml(kVault, options)));
  EXPECT_NE(1767, delayOf(RunToml(kVault, options)));
}

// No `until` is set, and a check without `at` is made at 3s, the moment of the last step. Player
// and Chest are declared first, which makes them #1 and #2 in the accounts. Handle carries the
// property and the metaproperty that Gem lacks, so both answers can be checked.
const std::string kWorld = R"(
metaproperties = ["FrobInert"]
[[object]]
name = "Player"
[[object]]
name = "Chest"
[[object]]
name = "Gem"
[[object]]
name = "Door"
door = "closed"
[[object]]
name = "Handle"
metaproperties = ["FrobInert"]
properties = { Weight = 2.5 }
[[step]]
at = "1s"
lock = "Chest"
[[step]]
at = "1s"
open = "Door"
[[step]]
at = "2s"
put = "Gem"
into = "Chest"
[[step]]
at = "3s"
take = "Gem"
)";

TEST(RunTest, StateChecksSeeTheWorldAtTheirMoment) {
  // A check sees the world after the steps of its own moment: Chest is unlocked at 999ms and
  // locked at 1s, when the step locks it. Taking Gem at 3s moves it to Player, so the containment
  // asked for with exists = false holds and the "Contains" link from Chest is gone.
  const struct {
    const char* expect;
    bool held;
    const char* account;
  } cases[] = {
      {"locked = \"Chest\"\nat = \"1s\"\n", true, "it is locked at 1s"},
      {"locked = \"Chest\"\nvalue = false\nat = \"999ms\"\n", true, "it is unlocked at 999ms"},
      {"door = \"Door\"\nstate = \"open\"\nat = \"1s\"\n", true, "it is open at 1s"},
      {"door = \"Door\"\nstate = \"closed\"\nat = \"2s\"\n", false, "it is open at 2s"},
      {"contains = \"Chest\"\nitem = \"Gem\"\nat = \"2s\"\n", true, "Gem is in Chest #2 at 2s"},
      {"contains = \"Chest\"\nitem = \"Gem\"\nexists = false\nat = \"3s\"\n", true, "Gem is in Player #1 at 3s"},
      {"link = \"Contains\"\nfrom = \"Chest\"\nto = \"Gem\"\nat = \"3s\"\n", false, "there is none at 3s"},
      {"property = \"Weight\"\nobject = \"Handle\"\nvalue = 2.5\n", true, "it is 2.5 at 3s"},
      {"property = \"Locked\"\nobject = \"Gem\"\nexists = false\n", true, "it is absent at 3s"},
      {"metaproperty = \"FrobInert\"\nobject = \"Handle\"\n", true, "it has it at 3s"},
      {"metaproperty = \"FrobInert\"\nobject = \"Gem\"\n", false, "it lacks it at 3s"},
      {"stored = \"m_iCount\"\nobject = \"Chest\"\nclass = \"cScr_Any\"\nexists = false\n", true,
       "nothing is stored at 3s"},
  };
  for (const auto& c : cases) {
    const sim::RunResult result = RunToml(kWorld + "[[expect]]\n" + c.expect);
    ASSERT_EQ(1U, result.expectations.size()) << c.expect;
    EXPECT_EQ(c.held, result.expectations[0].held) << c.expect;
    EXPECT_EQ(c.account, result.expectations[0].account) << c.expect;
  }
}

TEST(RunTest, AStateCheckAfterTheEndOfTheRunFails) {
  sim::RunOptions options;
  // In milliseconds, and it wins over the end the level would have. The check is due at 1s, so it
  // must fail for lack of an answer instead of being made early, at 500.
  options.until = 500;
  const sim::RunResult result = RunToml(kWorld + "[[expect]]\nlocked = \"Chest\"\nat = \"1s\"\n", options);
  ASSERT_EQ(1U, result.expectations.size());
  EXPECT_FALSE(result.expectations[0].held);
  EXPECT_EQ("the run ended at 500ms, before it; run longer with --until", result.expectations[0].account);
}

TEST(RunTest, ScriptsAreBuiltAgainAfterASaveAndReloadAndKeepWhatTheyStored) {
  // The reload at 1s falls between the scheduling of the timer at 100ms and its firing at 1867ms.
  // The first "BeginScript" came at 0, so `at = "1s"` can only be met by the scripts built again.
  // The "TurnOn" at 1867ms shows that the pending timer came through with its time unchanged, and
  // m_iDeferred that the stored value did.
  const sim::RunResult result = RunToml(kVault + R"(
[[step]]
at = "1s"
save_reload = true
[[expect]]
message = "BeginScript"
to = "VaultTimer"
at = "1s"
[[expect]]
message = "TurnOn"
from = "VaultTimer"
to = "VaultDoor"
at = "1867ms"
[[expect]]
stored = "m_iDeferred"
object = "VaultTimer"
class = "cScr_RandomTimer"
value = 0
at = "1s"
)");
  // Going through them one by one lets a failure name its expectation, which Passed() alone would
  // not.
  for (const sim::ExpectationResult& expectation : result.expectations) {
    EXPECT_TRUE(expectation.held) << expectation.what << ": " << expectation.account;
  }
  EXPECT_TRUE(result.faults.empty());
}

TEST(RunTest, ADestroyedObjectHearsOfItAndLosesItsLinks) {
  // The door goes at 50ms, before the lever's step at 100ms. It must still receive "Destroy", and
  // at that same moment its link from the timer must be gone.
  const sim::RunResult result = RunToml(kVault + R"(
[[step]]
at = "50ms"
destroy = "VaultDoor"
[[expect]]
message = "Destroy"
to = "VaultDoor"
at = "50ms"
[[expect]]
link = "ControlDevice"
from = "VaultTimer"
to = "VaultDoor"
exists = false
at = "50ms"
)");
  EXPECT_TRUE(result.Passed());
}

TEST(RunTest, DebugLinesOfTheScriptsAreInTheTraceAndCanBeExpected) {
  // TrapRandomness without any "ControlDevice" target reports every trigger.
  const sim::RunResult result = RunToml(R"(
[[object]]
name = "Dice"
scripts = ["TrapRandomness"]
[[step]]
at = "1s"
send = "TurnOn"
to = "Dice"
[[expect]]
debug = "TrapRandomness"
at = "1s"
[[expect]]
debug = "TrapRandomness"
never = true
within = [0, "999ms"]
)");
  ASSERT_EQ(2U, result.expectations.size());
  EXPECT_TRUE(result.expectations[0].held) << result.expectations[0].account;
  // The trigger at 1s is the first thing reported: the script's start at 0 must leave no such line
  // before it.
  EXPECT_TRUE(result.expectations[1].held) << result.expectations[1].account;
}

// A module that hands out nothing, as a wrong or damaged library would.
int COM_CALL NoModule(const char* /*name*/, IScriptHost* /*host*/, std::uint32_t /*unused*/, IMalloc* /*allocator*/,
                      IScriptModule** out) {
  *out = nullptr;
  return 1;
}

TEST(RunTest, AScriptTheModuleDoesNotCreateIsAFaultOfTheRun) {
  // The level is read by hand because RunToml has no parameter for the module and runs the one
  // linked in.
  sim::Diagnostics diagnostics("level.toml");
  const auto level = sim::ReadLevel("level.toml", kVault, sim::ScriptNames(), diagnostics);
  ASSERT_TRUE(level.has_value());
  const sim::RunResult result = sim::RunLevel(*level, &NoModule, {});
  ASSERT_EQ(1U, result.faults.size());
  EXPECT_EQ("the module did not create TrapRandomTimer on VaultTimer", result.faults.front());
  // kVault has no expectation that could fail, so the fault alone must keep the run from passing.
  EXPECT_FALSE(result.Passed());
}

// A timer that waits no time in a loop of relays fires again at the same
// moment for ever; the run stops there, as for any timers that never let the
// clock move on: a self-loop, a loop through a relay at once, and one through
// a second such timer.
TEST(RunTest, ALoopThroughATimerThatWaitsNoTimeStopsTheRun) {
  // With both bounds at 0 the delay drawn is 0, so the timer is due again at the very moment it
  // fires.
  const std::string pulse =
      "[[object]]\nname = \"Pulse\"\nscripts = [\"TrapRandomTimer\"]\nnote = \"min_time=0;max_time=0\"\n"
      "[[step]]\nat = \"1s\"\nsend = \"TurnOn\"\nto = \"Pulse\"\n";
  // The first piece is made a std::string so that + joins text; two string literals or pointers
  // cannot be added.
  const auto link = [](const char* from, const char* to) {
    return std::string("[[link]]\nflavor = \"ControlDevice\"\nfrom = \"") + from + "\"\nto = \"" + to + "\"\n";
  };
  const std::string loops[] = {
      pulse + link("Pulse", "Pulse"),
      pulse + "[[object]]\nname = \"Chooser\"\nscripts = [\"TrapRandomness\"]\n" + link("Pulse", "Chooser") +
          link("Chooser", "Pulse"),
      pulse + "[[object]]\nname = \"Echo\"\nscripts = [\"TrapRandomTimer\"]\n" + link("Pulse", "Echo") +
          link("Echo", "Pulse"),
  };
  for (const std::string& loop : loops) {
    const sim::RunResult result = RunToml("until = \"5s\"\n" + loop);
    ASSERT_EQ(1U, result.faults.size()) << loop;
    EXPECT_EQ("the run stopped: timers keep re-arming with no delay; the clock cannot advance", result.faults.front());
    EXPECT_FALSE(result.Passed());
    ASSERT_FALSE(result.events.empty());
    EXPECT_EQ(1000, result.events.back().t) << "the clock stays at the step's moment";
    std::ostringstream summary;
    sim::PrintReport("level.toml", result, sim::ReportOptions{false, true}, summary);
    // The summary has to give both times, the stop at 1s and the end at 5s that was not reached.
    EXPECT_NE(std::string::npos, summary.str().find("; the run stopped at 1s, before its end at 5s\n"))
        << summary.str();
  }
}

// A row of EachExpectationKnowsItsWindowOrMoment. `from` and `to` are in milliseconds, both ends
// included, and are compared only when `window` is true; otherwise they are left at 0.
struct Window {
  const char* expect;
  std::int64_t from;  // when `window`
  std::int64_t to;
  bool window;
  bool never;
};

// A fuzzer bounds each run: by time, and by the calls the module makes, so
// that a timer relaying to itself stops at the budget and not at the end.
TEST(RunTest, ARunCanBeBoundedInTimeAndInEngineCalls) {
  const std::string pulse = R"(
until = "10min"
[[object]]
name = "Pulse"
scripts = ["TrapRandomTimer"]
note = "min_time=10;max_time=10"
[[link]]
flavor = "ControlDevice"
from = "Pulse"
to = "Pulse"
[[step]]
at = "0s"
send = "TurnOn"
to = "Pulse"
)";
  sim::RunOptions byTime;
  // Cuts the level's 10 minutes down to 2000 ms. Reaching this bound is an ordinary end and adds
  // no fault, unlike running out of calls below.
  byTime.latestEnd = 2000;
  const sim::RunResult timed = RunToml(pulse, byTime);
  EXPECT_EQ(2000, timed.end);
  EXPECT_TRUE(timed.faults.empty());

  sim::RunOptions byCalls;
  byCalls.engineCalls = 3000;
  const sim::RunResult counted = RunToml(pulse, byCalls);
  ASSERT_EQ(1U, counted.faults.size());
  // find() returning 0 means that the fault starts with this text; what follows it is left open.
  EXPECT_EQ(0U, counted.faults.front().find("the run stopped: the module made more than 3000 engine calls"));
  // Stopped within the first slice of the clock that passed the budget.
  ASSERT_FALSE(counted.events.empty());
  // The level would run to 600000 ms, so an end below 60000 shows that the budget stopped it and
  // not the clock.
  EXPECT_LT(counted.events.back().t, 60000);
}

// A relay that tolls itself every millisecond, from the start, without end.
const std::string kTollingWithoutEnd = R"(
[[object]]
name = "Tolling"
scripts = ["TrapRelayRepeat"]
note = "repeat=2147483647;interval=1"
[[link]]
flavor = "ControlDevice"
from = "Tolling"
to = "Tolling"
[[step]]
at = "0s"
send = "TurnOn"
to = "Tolling"
)";

// Every run has a budget: one that would toll every millisecond for an hour
// stops at the default, long before its end.
TEST(RunTest, ARunStopsAtTheDefaultBudgetOfEngineCalls) {
  // At one toll per millisecond an hour would bring up to 3,600,000 of them. The run must give up
  // before 600,000 ms, the ten minutes checked below, without any budget being set in the options.
  const sim::RunResult result = RunToml("until = \"60min\"\n" + kTollingWithoutEnd);
  ASSERT_EQ(1U, result.faults.size());
  EXPECT_EQ(0U, result.faults.front().find("the run stopped: the module made more than " +
                                           std::to_string(sim::kEngineCallsByDefault) + " engine calls"));
  ASSERT_TRUE(result.stoppedAt.has_value());
  EXPECT_LT(*result.stoppedAt, std::int64_t{10} * 60 * 1000);
}

// What a run that stopped did not reach is not known to hold: a "never"
// about a time past the stop, and a state check after it.
TEST(RunTest, ARunThatStoppedHoldsNothingItDidNotReach) {
  // Nothing in this level sends "TurnOff" or locks anything, so all three expectations would hold
  // if judged by what was seen. They must fail because the stop comes before the end of the run,
  // for the first, and before 5min, for the other two.
  const std::string toml = "until = \"10min\"\n" + kTollingWithoutEnd + R"(
[[expect]]
message = "TurnOff"
to = "Tolling"
never = true
[[expect]]
message = "TurnOff"
to = "Tolling"
never = true
within = [0, "5min"]
[[expect]]
locked = "Tolling"
value = false
at = "5min"
)";
  sim::RunOptions options;
  options.engineCalls = 3000;
  const sim::RunResult result = RunToml(toml, options);
  ASSERT_TRUE(result.stoppedAt.has_value());
  ASSERT_EQ(3U, result.expectations.size());
  for (const sim::ExpectationResult& expectation : result.expectations) {
    EXPECT_FALSE(expectation.held) << expectation.what;
    // The reason must open the account, with the stop written in the same form that FormatDuration
    // gives.
    EXPECT_EQ(0U,
              expectation.account.find("the run stopped at " + sim::FormatDuration(*result.stoppedAt) + ", before "))
        << expectation.account;
  }
}

TEST(RunTest, EachExpectationKnowsItsWindowOrMoment) {
  // `at` gives a window whose two ends are equal, and a message or debug line with neither `at`
  // nor `within` has none. A state check has one in every row: its own moment, or the run's end at
  // 3000 when it names none. One set past the end keeps its 4000 and is not pulled back to 3000.
  const Window cases[] = {
      {"message = \"TurnOn\"\nto = \"VaultDoor\"\nwithin = [\"600ms\", \"2100ms\"]\n", 600, 2100, true, false},
      {"message = \"TurnOn\"\nto = \"VaultDoor\"\nat = \"1s\"\n", 1000, 1000, true, false},
      {"message = \"TurnOn\"\nto = \"VaultDoor\"\n", 0, 0, false, false},
      {"message = \"TurnOff\"\nto = \"VaultDoor\"\nnever = true\n", 0, 0, false, true},
      {"debug = \"x\"\nwithin = [0, \"1s\"]\nnever = true\n", 0, 1000, true, true},
      {"effect = \"timer_scheduled\"\nat = \"100ms\"\n", 100, 100, true, false},
      {"locked = \"VaultTimer\"\nvalue = false\nat = \"2s\"\n", 2000, 2000, true, false},
      {"locked = \"VaultTimer\"\nvalue = false\n", 3000, 3000, true, false},
      {"locked = \"VaultTimer\"\nat = \"4s\"\n", 4000, 4000, true, false},
  };
  for (const Window& c : cases) {
    sim::RunOptions options;
    options.until = 3000;
    const sim::RunResult result = RunToml(kVault + "[[expect]]\n" + c.expect, options);
    ASSERT_EQ(1U, result.expectations.size()) << c.expect;
    const sim::ExpectationResult& expectation = result.expectations[0];
    EXPECT_EQ(c.window, expectation.window.has_value()) << c.expect;
    if (expectation.window) {
      EXPECT_EQ(c.from, expectation.window->from) << c.expect;
      EXPECT_EQ(c.to, expectation.window->to) << c.expect;
    }
    EXPECT_EQ(c.never, expectation.never) << c.expect;
  }
}

TEST(RunTest, TheExpectLineCarriesTheWindow) {
  const sim::RunResult result =
      RunToml(kVault + "[[expect]]\nmessage = \"TurnOn\"\nto = \"VaultDoor\"\nwithin = [\"600ms\", \"2100ms\"]\n" +
              "[[expect]]\nmessage = \"TurnOn\"\nto = \"VaultDoor\"\n");
  const std::vector<std::string> lines = sim::JsonLines("level.toml", result);
  ASSERT_LE(3U, lines.size());
  // The last line is the summary, so the two expectations are the third and the second from the
  // end, in the order of the level. Without a window the key stays and holds null.
  EXPECT_NE(std::string::npos, lines[lines.size() - 3].find(R"("window":[600,2100],"never":false,"text":"")"));
  EXPECT_NE(std::string::npos, lines[lines.size() - 2].find(R"("window":null,"never":false,"text":"")"));
}

}  // namespace

namespace {

// A chooser whose only lamp is destroyed before it is turned on, so that it
// fails with "TrapRandomness #1: Exception caught: \nvector".
const std::string kUnwiredChooser = R"(
[[object]]
name = "Chooser"
scripts = ["TrapRandomness"]
[[object]]
name = "Lamp"
[[link]]
flavor = "ControlDevice"
from = "Chooser"
to = "Lamp"
[[step]]
at = "1s"
destroy = "Lamp"
[[step]]
at = "2s"
send = "TurnOn"
to = "Chooser"
[[expect]]
)";

TEST(RunTest, ADebugExpectationMatchesAcrossTheLineBreakOfAFailure) {
  // The doubled backslash reaches the TOML as \n, which its reader turns into a line break. The
  // message has a space and then a break after "caught:", and the break may be left out of the
  // expected text but the space may not, so "caught:vector" fails. A break at the end of the
  // expected text is ignored, though the message stops at "vector".
  const struct {
    const char* text;
    bool held;
  } cases[] = {
      {"TrapRandomness #1: Exception caught: \\nvector", true},
      {"Exception caught: vector", true},
      {"caught: \\nvec", true},
      {"Exception caught:vector", false},
      {"vector\\n", true},
  };
  for (const auto& c : cases) {
    const sim::RunResult result = RunToml(kUnwiredChooser + "debug = \"" + c.text + "\"\n");
    ASSERT_EQ(1U, result.expectations.size()) << c.text;
    EXPECT_EQ(c.held, result.expectations[0].held) << c.text;
  }
}

TEST(RunTest, TheTextTraceContinuesABrokenDebugLineIndentedAndJsonKeepsTheBreak) {
  const sim::RunResult result = RunToml(kUnwiredChooser + "debug = \"Exception caught: \\nvector\"\n");
  std::ostringstream text;
  sim::PrintReport("level.toml", result, sim::ReportOptions{}, text);
  // In the trace the break is printed as one, and the rest goes on a line of its own, indented
  // past "debug:" so that it is not taken for a new event.
  EXPECT_NE(std::string::npos, text.str().find("           2s      debug: TrapRandomness #1: Exception caught: \n"
                                               "                       vector\n\n"))
      << text.str();
  // In the expectation's line the break is written as \n, so that each result stays on one line.
  // 18 is the line of [[expect]]: the raw string opens with a line break, which makes its first
  // line an empty one.
  EXPECT_NE(std::string::npos,
            text.str().find(
                "level.toml:18:1: held: a debug line with \"Exception caught: \\nvector\" at some time; it happened at "
                "2s debug: TrapRandomness #1: Exception caught: \\nvector\n"))
      << text.str();
  std::ostringstream json;
  sim::PrintReport("level.toml", result, sim::ReportOptions{true, false}, json);
  // Inside the raw string \n is a backslash and an n, the escape JSON uses for a line break, so
  // the object stays on one line.
  EXPECT_NE(std::string::npos, json.str().find(R"("name":"TrapRandomness #1: Exception caught: \nvector")"))
      << json.str();
}

TEST(RunTest, TheTextTraceIndentsNoDeeperThanItsCapAndShowsTheDepthPastIt) {
  sim::RunResult result;
  // The events are made by hand, as printing needs no run behind them. The three depths are the
  // last one indented in full, the first past the cap and one far past it.
  for (const std::int32_t depth : {20, 21, 3000}) {
    sim::TraceEvent event;
    event.depth = depth;
    event.text = "depth " + std::to_string(depth);
    result.events.push_back(event);
  }
  std::ostringstream text;
  sim::PrintReport("level.toml", result, sim::ReportOptions{}, text);
  // 20 levels of two spaces each. Depths 21 and 3000 get the same 40 spaces and show their depth
  // in brackets; without the cap the last would be pushed 6000 spaces to the right.
  const std::string indent(40, ' ');
  EXPECT_NE(std::string::npos, text.str().find("          0ms  " + indent +
                                               "depth 20\n"
                                               "          0ms  " +
                                               indent +
                                               "[21] depth 21\n"
                                               "          0ms  " +
                                               indent + "[3000] depth 3000\n"))
      << text.str();
}

}  // namespace
