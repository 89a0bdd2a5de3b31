// Where the rules on a designer's silent slips speak and where they keep
// quiet: each case counts one rule's findings on a small level.
#include <gtest/gtest.h>

#include <string>

#include "sim/catalog/script_catalog.h"
#include "sim/level/level_reader.h"
#include "sim/lint/lint.h"

namespace {

// Counts what a single lint rule finds on small levels, each made of a shared TOML fragment and a
// few tables added to it. A Slip pairs a rule with a level text and the number of findings it
// should give; FindingsOf reads the text, lints the level and counts the diagnostics of that rule.
// For most rules, a case that must be found stands beside near neighbours that must not be, so a
// change that makes a rule too eager shows up as clearly as one that makes it miss. The fragments
// end in a line break and close no level, so further tables can follow directly.
struct Slip {
  const char* what;
  const char* rule;
  std::string toml;
  int findings;
};

// GoogleTest prints a parameter through this operator, so a failing case shows its description.
// Without it the struct would be printed as raw bytes. It has to stay in the namespace of Slip to
// be found.
std::ostream& operator<<(std::ostream& out, const Slip& slip) { return out << slip.what; }

// Counts by rule name because other rules may also speak on the same level, and their findings
// must not disturb the case. A text the reader refuses fails the test with the text printed, and
// Lint is skipped, as there is no level to give it; without that check, a mistyped case that
// expects 0 would pass unnoticed.
int FindingsOf(const std::string& rule, const std::string& toml) {
  sim::Diagnostics diagnostics("level.toml");
  const auto level = sim::ReadLevel("level.toml", toml, sim::ScriptNames(), diagnostics);
  EXPECT_TRUE(level.has_value()) << toml;
  if (level) {
    sim::Lint(*level, diagnostics);
  }
  int count = 0;
  for (const sim::Diagnostic& finding : diagnostics.All()) {
    count += finding.rule == rule ? 1 : 0;
  }
  return count;
}

// Names no player, so each case decides where the Idol starts. Held by the Player it gives one
// finding; with a step that takes it or puts it into the Player, or with a Chest as its holder, it
// gives none.
const std::string kIdol = R"(
[[object]]
name = "Idol"
scripts = ["UnlinkOnContained"]
[[object]]
name = "Pedestal"
[[link]]
flavor = "ScriptParams"
from = "Idol"
to = "Pedestal"
data = "Unlink"
)";

// The Sword names the archetype Blades, but the fragment does not declare it. The cases do:
// without an id there is one finding, with id = -1953 none, and without a Player none either, even
// though the id is missing.
const std::string kRack = R"(
[[object]]
name = "WeaponRack"
scripts = ["TrapDisarmPlayer"]
[[object]]
name = "Sword"
archetype = "Blades"
)";

// A bell rung by a relay with data 0, and an expectation to end.
const std::string kTolling = R"(
[[object]]
name = "Bell"
[[object]]
name = "Tolling"
scripts = ["TrapRelayRepeat"]
note = "repeat=1"
[[link]]
flavor = "ControlDevice"
from = "Tolling"
to = "Bell"
)";

// Serves three rules. Its script passes on the data it receives, so a text expected at the Lamp
// may be right and is not reported. Its one link, a ControlDevice from Chooser to Lamp, is what
// the link effects are measured against: that flavor matches at either end, while ScriptParams at
// the Lamp does not. The lock cases add a locked object to it.
const std::string kChooser = R"(
[[object]]
name = "Chooser"
scripts = ["TrapRandomness"]
[[object]]
name = "Lamp"
[[link]]
flavor = "ControlDevice"
from = "Chooser"
to = "Lamp"
)";

// The quotes matter: this expects the text "0", while the relay in kTolling sends the number 0.
const std::string kBell = "[[expect]]\nmessage = \"TurnOn\"\nto = \"Bell\"\ndata = \"0\"\n";

class SlipTest : public ::testing::TestWithParam<Slip> {};

TEST_P(SlipTest, TheRuleFindsWhatTheCaseCounts) {
  EXPECT_EQ(GetParam().findings, FindingsOf(GetParam().rule, GetParam().toml)) << GetParam().toml;
}

// Several cases differ in one detail. Next to the relay, a step sending the number 0 leaves the
// finding in place, but one sending the text "0" removes it, even when sent to Gate, from where it
// might be forwarded to the Bell. A negative interval counts for its own rule and not as a missing
// one, also when $gap takes -5 from the quest table. A lock counts when it comes from a
// metaproperty, but not when the object sets locked = false over an inherited one, when a step
// unlocks it, or when the script is TrapRelayRepeat.
INSTANTIATE_TEST_SUITE_P(
    Slips, SlipTest,
    ::testing::Values(
        Slip{"an idol with the player from the start", "item-starts-with-player",
             kIdol + "[[object]]\nname = \"Player\"\ncontains = [\"Idol\"]\n", 1},
        Slip{"an idol with the player that a step takes again", "item-starts-with-player",
             kIdol + "[[object]]\nname = \"Player\"\ncontains = [\"Idol\"]\n[[step]]\nat = 1000\ntake = \"Idol\"\n", 0},
        Slip{"an idol a step puts into the player", "item-starts-with-player",
             kIdol + "[[object]]\nname = \"Player\"\ncontains = [\"Idol\"]\n[[step]]\nat = 1000\nput = \"Idol\"\n"
                     "into = \"Player\"\n",
             0},
        Slip{"an idol in a chest", "item-starts-with-player",
             kIdol + "[[object]]\nname = \"Player\"\n[[object]]\nname = \"Chest\"\ncontains = [\"Idol\"]\n", 0},
        Slip{"a rack with none of its archetypes", "disarm-without-archetype",
             kRack + "[[archetype]]\nname = \"Blades\"\n[[object]]\nname = \"Player\"\n", 1},
        Slip{"a rack with one of its archetypes", "disarm-without-archetype",
             kRack + "[[archetype]]\nname = \"Blades\"\nid = -1953\n[[object]]\nname = \"Player\"\n", 0},
        Slip{"a rack without a player", "disarm-without-archetype", kRack + "[[archetype]]\nname = \"Blades\"\n", 0},
        Slip{"a text for the relay's number", "expect-data-text-for-integer", kTolling + kBell, 1},
        Slip{"a text for the relay's number, padded", "expect-data-text-for-integer",
             kTolling + "[[expect]]\nmessage = \"TurnOn\"\nto = \"Bell\"\ndata = \" 0\"\n", 1},
        Slip{"a text that is no number", "expect-data-text-for-integer",
             kTolling + "[[expect]]\nmessage = \"TurnOn\"\nto = \"Bell\"\ndata = \"zero\"\n", 0},
        Slip{"the relay's number", "expect-data-text-for-integer",
             kTolling + "[[expect]]\nmessage = \"TurnOn\"\nto = \"Bell\"\ndata = 0\n", 0},
        Slip{"a step that sends the bell a number too", "expect-data-text-for-integer",
             kTolling + "[[step]]\nat = 1000\nsend = \"TurnOn\"\nto = \"Bell\"\ndata = 0\n" + kBell, 1},
        Slip{"a step that sends the bell a text too", "expect-data-text-for-integer",
             kTolling + "[[step]]\nat = 1000\nsend = \"TurnOn\"\nto = \"Bell\"\ndata = \"0\"\n" + kBell, 0},
        Slip{"a step's text that a validator may forward", "expect-data-text-for-integer",
             kTolling + "[[step]]\nat = 1000\nsend = \"TurnOn\"\nfrom = \"Tolling\"\nto = \"Gate\"\ndata = \"0\"\n" +
                 "[[object]]\nname = \"Gate\"\n" + kBell,
             0},
        Slip{"a chooser that passes its data on", "expect-data-text-for-integer",
             kChooser + "[[expect]]\nmessage = \"TurnOn\"\nto = \"Lamp\"\ndata = \"0\"\n", 0},
        Slip{"a second sender that passes its data on", "expect-data-text-for-integer",
             kTolling + kChooser + "[[link]]\nflavor = \"ControlDevice\"\nfrom = \"Chooser\"\nto = \"Bell\"\n" + kBell,
             0},
        Slip{"a negative interval", "note-time-negative",
             "[[object]]\nname = \"Tolling\"\nscripts = [\"TrapRelayRepeat\"]\nnote = \"repeat=3;interval=-5\"\n", 1},
        Slip{"a negative interval, not also a missing one", "relay-repeat-without-interval",
             "[[object]]\nname = \"Tolling\"\nscripts = [\"TrapRelayRepeat\"]\nnote = \"repeat=3;interval=-5\"\n", 0},
        Slip{"a negative interval from a quest variable", "note-time-negative",
             "[quest]\ngap = -5\n[[object]]\nname = \"Tolling\"\nscripts = [\"TrapRelayRepeat\"]\n"
             "note = \"repeat=1;interval=$gap\"\n",
             1},
        Slip{"a negative bound of the random timer, its own rule's", "note-time-negative",
             "[[object]]\nname = \"Timer\"\nscripts = [\"TrapRandomTimer\"]\nnote = \"min_time=-5;max_time=5\"\n", 0},
        Slip{"a locked box without a script the lock holds", "locked-from-start",
             kChooser + "[[object]]\nname = \"Box\"\nlocked = true\n", 0},
        Slip{"a chooser locked by its metaproperty", "locked-from-start",
             kChooser + "[[metaproperty]]\nname = \"Sealed\"\nproperties = { Locked = 1 }\n"
                        "[[object]]\nname = \"SealedChooser\"\nscripts = [\"TrapRandomness\"]\n"
                        "metaproperties = [\"Sealed\"]\n",
             1},
        Slip{"a lock a step opens", "locked-from-start",
             kChooser + "[[object]]\nname = \"Box\"\nscripts = [\"TrapRandomTimer\"]\nlocked = true\n"
                        "[[step]]\nat = 1000\nunlock = \"Box\"\n",
             0},
        Slip{"an inherited lock the object lifts", "locked-from-start",
             "[[archetype]]\nname = \"Sealed\"\nproperties = { Locked = 1 }\n[[object]]\nname = \"Box\"\n"
             "archetype = \"Sealed\"\nscripts = [\"TrapRandomTimer\"]\nlocked = false\n",
             0},
        Slip{"a lock of 0", "locked-from-start",
             "[[object]]\nname = \"Box\"\nscripts = [\"TrapRandomTimer\"]\nproperties = { Locked = 0 }\n", 0},
        Slip{"a lock that does not hold the script", "locked-from-start",
             kTolling + "[[object]]\nname = \"Box\"\nscripts = [\"TrapRelayRepeat\"]\nlocked = true\n", 0},
        Slip{"a link effect at a lamp no link of its flavor touches", "link-expect-no-such-link",
             kChooser + "[[expect]]\neffect = \"link_created\"\nobject = \"Lamp\"\nname = \"ScriptParams\"\n", 1},
        Slip{"a link effect at either end of a link", "link-expect-no-such-link",
             kChooser + "[[expect]]\neffect = \"link_destroyed\"\nobject = \"Chooser\"\nname = \"ControlDevice\"\n", 0},
        Slip{"a link effect of any flavor", "link-expect-no-such-link",
             kChooser + "[[expect]]\neffect = \"link_destroyed\"\nobject = \"Lamp\"\n", 0},
        Slip{"a link effect at an item a step takes", "link-expect-no-such-link",
             kChooser + "[[object]]\nname = \"Player\"\n[[step]]\nat = 1000\ntake = \"Lamp\"\n" +
                 "[[expect]]\neffect = \"link_created\"\nobject = \"Lamp\"\nname = \"Contains\"\n",
             0},
        Slip{"a link effect at the player's archetype a flash trap points", "link-expect-no-such-link",
             "[[archetype]]\nname = \"Body\"\n[[object]]\nname = \"Player\"\narchetype = \"Body\"\n"
             "[[object]]\nname = \"Trap\"\nscripts = [\"TrapRenderFlash\"]\n[[object]]\nname = \"Flash\"\n"
             "[[link]]\nflavor = \"RenderFlash\"\nfrom = \"Trap\"\nto = \"Flash\"\n"
             "[[expect]]\neffect = \"link_created\"\nobject = \"Body\"\nname = \"RenderFlash\"\n",
             0}));

}  // namespace
