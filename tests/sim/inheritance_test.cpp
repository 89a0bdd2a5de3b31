// What objects inherit from archetypes and metaproperties: the scripts that
// run on them and their design note, as the reader works them out, as the
// lint and the page see them, and where the new keys go wrong.
#include "sim/level/inheritance.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "sim/lint/lint.h"
#include "sim/report/timeline_page.h"
#include "tests/sim/run_support.h"

namespace {

// Scripts chosen so each donor's is told apart; the object is "Subject".
const std::string kDonors = R"(
[[metaproperty]]
name = "First"
scripts = ["TrapRelayRepeat"]
note = "first"

[[metaproperty]]
name = "Second"
scripts = ["TrapRandomness"]
note = "second"

[[archetype]]
name = "Grand"
scripts = ["TolvaneValidator"]
note = "grand"

[[archetype]]
name = "Parent"
parent = "Grand"
scripts = ["BloodSword", "TrapRelayRepeat"]
note = "parent"
)";

// One object and what it should end up with. The texts in `subject` are added after kDonors, so
// they may use its four donors or declare more.
struct InheritCase {
  const char* what;
  const char* subject;  // the [[object]] table of "Subject", and any change to the donors
  std::vector<std::string> scripts;
  const char* note;  // "" when none
};

// Lets GoogleTest print a case by its description instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const InheritCase& c) { return out << c.what; }

class InheritTest : public ::testing::TestWithParam<InheritCase> {};

// Reads with the real list of script names, so a misspelt one is an error. Without a value, the
// reasons are in `diagnostics`, which the caller owns and can go on using for the lint.
std::optional<sim::Level> Read(const std::string& toml, sim::Diagnostics& diagnostics) {
  return sim::ReadLevel("level.toml", toml, sim::ScriptNames(), diagnostics);
}

TEST_P(InheritTest, GivesTheObjectItsScriptsInOrderAndTheNearestNote) {
  sim::Diagnostics diagnostics("level.toml");
  const auto level = Read(kDonors + GetParam().subject, diagnostics);
  // The message is built only on failure, so front() is not called on the empty list of a good
  // read.
  ASSERT_TRUE(level.has_value()) << sim::Format(diagnostics.All().front());
  // kDonors declares no objects, so the first one is the Subject.
  const sim::ObjectDecl& subject = level->objects.front();
  std::vector<std::string> scripts;
  for (const auto& script : subject.scripts) {
    scripts.push_back(script.value);
  }
  EXPECT_EQ(GetParam().scripts, scripts);
  // No note and an empty note both compare as "", so a case cannot tell them apart.
  EXPECT_EQ(GetParam().note, subject.note ? subject.note->value : "");
}

// The first case, traced: the object gives TrapRandomTimer, First gives TrapRelayRepeat, Second
// gives TrapRandomness, Parent gives BloodSword and a TrapRelayRepeat that is already there, and
// Grand gives TolvaneValidator. Its note is First's, the nearest, as the object has none. Scripts
// and notes are worked out apart: Quiet stops the scripts of Second and Parent, but has no note
// itself, so Second's still comes through. Where a name is met twice the first spelling stays, as
// with "bloodsword".
INSTANTIATE_TEST_SUITE_P(
    Cases, InheritTest,
    ::testing::Values(
        InheritCase{"its own, then metaproperties in order, then archetypes nearest first, each once",
                    "[[object]]\nname = \"Subject\"\narchetype = \"Parent\"\nscripts = [\"TrapRandomTimer\"]\n"
                    "metaproperties = [\"First\", \"Second\"]\n",
                    {"TrapRandomTimer", "TrapRelayRepeat", "TrapRandomness", "BloodSword", "TolvaneValidator"},
                    "first"},
        InheritCase{"metaproperties in the order the object lists them",
                    "[[object]]\nname = \"Subject\"\nmetaproperties = [\"Second\", \"First\"]\n",
                    {"TrapRandomness", "TrapRelayRepeat"},
                    "second"},
        InheritCase{"its own note before any other",
                    "[[object]]\nname = \"Subject\"\narchetype = \"Parent\"\nmetaproperties = [\"First\"]\n"
                    "note = \"own\"\n",
                    {"TrapRelayRepeat", "BloodSword", "TolvaneValidator"},
                    "own"},
        InheritCase{"the nearer archetype's note before its parent's",
                    "[[object]]\nname = \"Subject\"\narchetype = \"Parent\"\n",
                    {"BloodSword", "TrapRelayRepeat", "TolvaneValidator"},
                    "parent"},
        InheritCase{"a script named in another letter case is the same script",
                    "[[object]]\nname = \"Subject\"\narchetype = \"Parent\"\nscripts = [\"bloodsword\"]\n",
                    {"bloodsword", "TrapRelayRepeat", "TolvaneValidator"},
                    "parent"},
        InheritCase{"inherit_scripts = false on the object: its own alone, the note still inherited",
                    "[[object]]\nname = \"Subject\"\narchetype = \"Parent\"\nmetaproperties = [\"First\"]\n"
                    "scripts = [\"TrapRandomTimer\"]\ninherit_scripts = false\n",
                    {"TrapRandomTimer"},
                    "first"},
        InheritCase{"inherit_scripts = false on a metaproperty: nothing after it",
                    "[[object]]\nname = \"Subject\"\narchetype = \"Parent\"\nmetaproperties = [\"Quiet\", "
                    "\"Second\"]\n[[metaproperty]]\nname = \"Quiet\"\nscripts = [\"TrapDisarmPlayer\"]\n"
                    "inherit_scripts = false\n",
                    {"TrapDisarmPlayer"},
                    "second"},
        InheritCase{"inherit_scripts = false on an archetype: nothing from its parents",
                    "[[object]]\nname = \"Subject\"\narchetype = \"Child\"\n[[archetype]]\nname = \"Child\"\n"
                    "parent = \"Parent\"\ninherit_scripts = false\n",
                    {},
                    "parent"},
        InheritCase{"inherit_scripts = true changes nothing",
                    "[[object]]\nname = \"Subject\"\narchetype = \"Parent\"\ninherit_scripts = true\n",
                    {"BloodSword", "TrapRelayRepeat", "TolvaneValidator"},
                    "parent"},
        InheritCase{"a script its own list names twice, once",
                    "[[object]]\nname = \"Subject\"\nscripts = [\"TrapRandomTimer\", \"TrapRelayRepeat\", "
                    "\"TrapRandomTimer\"]\n",
                    {"TrapRandomTimer", "TrapRelayRepeat"},
                    ""},
        InheritCase{"a metaproperty only named on the object gives nothing",
                    "[[object]]\nname = \"Subject\"\nmetaproperties = [\"Plain\"]\n",
                    {},
                    ""}));

TEST(InheritTest, AnInheritedNoteIsLocatedWhereItIsWritten) {
  sim::Diagnostics diagnostics("level.toml");
  const auto level = Read(kDonors + "[[object]]\nname = \"Subject\"\narchetype = \"Parent\"\n", diagnostics);
  ASSERT_TRUE(level.has_value());
  const sim::ObjectDecl& subject = level->objects.front();
  ASSERT_TRUE(subject.note.has_value());
  EXPECT_EQ(21, subject.note->pos.line);
  EXPECT_EQ("BloodSword", subject.scripts.front().value);
  EXPECT_EQ(20, subject.scripts.front().pos.line);
}

// The lint reads an inherited note as the object's, and points inside it
// where the archetype's note is written, once for each object that has it.
TEST(InheritTest, TheLintPointsAtTheArchetypesNote) {
  const std::string toml = R"([[archetype]]
name = "Timers"
scripts = ["TrapRandomTimer"]
note = "min_tme=500;max_time=500"
[[object]]
name = "Lamp"
[[object]]
name = "TimerA"
archetype = "Timers"
[[object]]
name = "TimerB"
archetype = "Timers"
[[link]]
flavor = "ControlDevice"
from = "TimerA"
to = "Lamp"
[[link]]
flavor = "ControlDevice"
from = "TimerB"
to = "Lamp"
)";
  // The reader and the lint write to the same list, so a warning from the reading would show up in
  // the comparison too.
  sim::Diagnostics diagnostics("level.toml");
  const auto level = Read(toml, diagnostics);
  ASSERT_TRUE(level.has_value());
  sim::Lint(*level, diagnostics);
  std::vector<std::string> lines;
  for (const sim::Diagnostic& diagnostic : diagnostics.All()) {
    lines.push_back(sim::Format(diagnostic));
  }
  // Both point at 4:9, the first character inside the note's quotes, after the eight of note = ".
  // Only the object named differs, as TimerA and TimerB share the one note.
  const std::vector<std::string> expected = {
      "level.toml:4:9: warning: no script on TimerA reads \"min_tme\"; did you mean \"min_time\"? [note-unknown-key]",
      "level.toml:4:9: warning: no script on TimerB reads \"min_tme\"; did you mean \"min_time\"? [note-unknown-key]",
  };
  // Compares the complete list in order, so an extra finding fails the test as well as a missing
  // one.
  EXPECT_EQ(expected, lines);
}

// The module reads the note through the engine, which answers with the
// archetype's; a metaproperty's script runs on the object that carries it.
TEST(InheritTest, TheRunGivesTheModuleTheInheritedNoteAndScripts) {
  // Equal least and greatest times leave the random timer one delay, so TurnOn at 1s must reach
  // the lamp at 1s + 700 ms = 1.7s. The script comes from the metaproperty and the delay from the
  // archetype, so the test fails if either is not passed down.
  const sim::RunResult result = RunToml(R"(
[[metaproperty]]
name = "Timed"
scripts = ["TrapRandomTimer"]
[[archetype]]
name = "Slow"
note = "min_time=700;max_time=700"
[[object]]
name = "Lamp"
[[object]]
name = "Timer"
archetype = "Slow"
metaproperties = ["Timed"]
[[link]]
flavor = "ControlDevice"
from = "Timer"
to = "Lamp"
[[step]]
at = "1s"
send = "TurnOn"
to = "Timer"
[[expect]]
message = "TurnOn"
from = "Timer"
to = "Lamp"
at = "1.7s"
)");
  ASSERT_EQ(1U, result.expectations.size());
  EXPECT_TRUE(result.expectations.front().held) << result.expectations.front().account;
  EXPECT_TRUE(result.Passed());
}

TEST(InheritTest, ThePageNamesTheInheritedScriptsOfEachObjectAndNoneOfTheArchetype) {
  sim::Diagnostics diagnostics("level.toml");
  const auto level = Read(
      "[[archetype]]\nname = \"Timers\"\nscripts = [\"TrapRandomTimer\"]\n[[object]]\nname = \"Timer\"\n"
      "archetype = \"Timers\"\n",
      diagnostics);
  ASSERT_TRUE(level.has_value());
  // The level has no steps; the run is there because the page is written from a level and its
  // result.
  const sim::RunResult result = sim::RunLevel(*level, &ScriptModuleInit, {});
  std::ostringstream page;
  sim::WriteTimelinePage("level.toml", *level, result, page);
  // Searches for the object's entry as exact text, so the order of its keys counts too.
  EXPECT_NE(
      std::string::npos,
      page.str().find(R"({"id":1,"name":"Timer","kind":"object","scripts":["TrapRandomTimer"],"archetype":"Timers"})"));
  // The archetype's own entry has an empty list although it declares the script: it is shown on
  // the object that runs it.
  EXPECT_NE(std::string::npos, page.str().find(R"({"id":-1,"name":"Timers","kind":"archetype","scripts":[]})"));
}

// `diagnostic` is the whole formatted line, with file, line and column, so a change of wording
// must be made here as well.
struct KeyFault {
  const char* what;
  const char* toml;
  const char* diagnostic;
};

std::ostream& operator<<(std::ostream& out, const KeyFault& c) { return out << c.what; }

class InheritKeyFaultTest : public ::testing::TestWithParam<KeyFault> {};

// A fault must leave no level and exactly one diagnostic; a second one that merely follows from
// the first would fail the test.
TEST_P(InheritKeyFaultTest, IsReportedAtItsPlace) {
  sim::Diagnostics diagnostics("broken.toml");
  EXPECT_FALSE(Read(GetParam().toml, diagnostics).has_value());
  ASSERT_EQ(1U, diagnostics.All().size());
  EXPECT_EQ(GetParam().diagnostic, sim::Format(diagnostics.All().front()));
}

// The column shows what is blamed. In scripts = ["TrapRandomTimr"] the name's opening quote is
// character 12, so an unknown script is reported at the name; an unknown key is reported at column
// 1, where the key starts; a value of the wrong kind at the value, 19 for inherit_scripts = "no".
// A suggestion is expected only for the name that is close to a real one, so "Nothing" gets none.
// The last case is reported at the second declaration and names the line of the first.
INSTANTIATE_TEST_SUITE_P(
    Faults, InheritKeyFaultTest,
    ::testing::Values(
        KeyFault{"an unknown script on an archetype",
                 "[[archetype]]\nname = \"Timers\"\nscripts = [\"TrapRandomTimr\"]\n",
                 "broken.toml:3:12: error: no script is called \"TrapRandomTimr\"; did you mean \"TrapRandomTimer\"?; "
                 "`tolvane-sim scripts` lists the ten scripts"},
        KeyFault{"an unknown script on a metaproperty", "[[metaproperty]]\nname = \"Timed\"\nscripts = [\"Nothing\"]\n",
                 "broken.toml:3:12: error: no script is called \"Nothing\"; `tolvane-sim scripts` lists the ten "
                 "scripts"},
        KeyFault{"a key a metaproperty does not take", "[[metaproperty]]\nname = \"Timed\"\nparent = \"Other\"\n",
                 "broken.toml:3:1: error: unknown key \"parent\" in [[metaproperty]]; remove it"},
        KeyFault{"inherit_scripts that is not true or false",
                 "[[archetype]]\nname = \"Timers\"\ninherit_scripts = \"no\"\n",
                 "broken.toml:3:19: error: \"inherit_scripts\" must be true or false, not a text"},
        KeyFault{"a metaproperty declared in both forms",
                 "metaproperties = [\"Timed\"]\n[[metaproperty]]\nname = "
                 "\"Timed\"\n",
                 "broken.toml:3:8: error: metaproperty \"Timed\" is already defined as one at line 1; give it "
                 "another name"}));

}  // namespace
