// tolvane-sim lint: each rule on a small broken level under tests/sim/lint/,
// with the exact lines it prints, and a clean level per script that lints
// clean and runs with its expectations held.
#include "sim/lint/lint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "module/script_module.h"
#include "sim/catalog/script_catalog.h"
#include "sim/level/level_names.h"
#include "sim/level/level_reader.h"
#include "sim/run/runner.h"

namespace {

const std::string kSource = TOLVANE_SOURCE_DIR;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// The findings on a level file, as `tolvane-sim lint` prints them from the
// repository's folder.
std::vector<std::string> LintLines(const std::string& relative) {
  sim::Diagnostics diagnostics(relative);
  const auto level = sim::ReadLevel(relative, Slurp(kSource + "/" + relative), sim::ScriptNames(), diagnostics);
  if (level) {
    sim::Lint(*level, diagnostics);
  }
  std::ostringstream out;
  sim::Print(diagnostics, out);
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

struct BrokenLevel {
  const char* file;  // under tests/sim/lint/
  std::vector<std::string> lines;
};

std::ostream& operator<<(std::ostream& out, const BrokenLevel& c) { return out << c.file; }

const std::vector<BrokenLevel> kBroken = {
    BrokenLevel{"blood-sword-without-particles.toml",
                {"tests/sim/lint/blood-sword-without-particles.toml:7:12: warning: BloodSword on Sword has no "
                 "\"ParticleAttachement\" link to it: its swings show no particles (the sounds and the flash still "
                 "work); attach particle groups with \"ParticleAttachement\" links from each group to the weapon "
                 "[blood-sword-without-particles]"}},
    BrokenLevel{"frob-inert-not-a-door.toml",
                {"tests/sim/lint/frob-inert-not-a-door.toml:10:12: warning: DoorFrobInert on Lever: Lever is no door "
                 "(it has no \"door\" key), so its marked objects follow a door that never moves; give it door = "
                 "\"closed\" or \"open\", or put the script on the door [frob-inert-not-a-door]"}},
    BrokenLevel{
        "frob-inert-without-marks.toml",
        {"tests/sim/lint/frob-inert-without-marks.toml:6:12: warning: DoorFrobInert on CellDoor has no "
         "\"ScriptParams\" link from it with the data \"FrobInert\": no object is ever made frob-inert; mark each "
         "object with a \"ScriptParams\" link from the door whose data is \"FrobInert\" [frob-inert-without-marks]"}},
    BrokenLevel{"frob-inert-without-metaproperty.toml",
                {"tests/sim/lint/frob-inert-without-metaproperty.toml:4:12: error: DoorFrobInert on CellDoor needs a "
                 "metaproperty named \"FrobInert\", and the level has none: nothing ever changes; declare it with "
                 "metaproperties = [\"FrobInert\"] at the top of the level [frob-inert-without-metaproperty]"}},
    BrokenLevel{
        "link-nearly-right.toml",
        {"tests/sim/lint/link-nearly-right.toml:14:10: warning: TolvaneValidator on Switchboard has no "
         "\"ScriptParams\" link from it (\"TurnOn\" and \"TurnOff\" go nowhere), but there is a "
         "\"ControlDevice\" link from it to NorthGate with the data \"1\": did you mean \"ScriptParams\"? "
         "[link-nearly-right]",
         "tests/sim/lint/link-nearly-right.toml:28:8: warning: UnlinkOnContained on Idol has no \"ScriptParams\" "
         "link from it with the data \"Unlink\" (taking it removes nothing), but there is a \"ScriptParams\" "
         "link from Pedestal to it with the data \"Unlink\": it runs the other way; swap its \"from\" and "
         "\"to\" [link-nearly-right]"}},
    BrokenLevel{
        "mark-data-near-miss.toml",
        {"tests/sim/lint/mark-data-near-miss.toml:27:8: warning: the data \"FrobInert \" of the \"ScriptParams\" "
         "link from CellDoor to Lever is not \"FrobInert\": DoorFrobInert compares the whole data, white "
         "space included, so Lever is never marked; write \"FrobInert\" [mark-data-near-miss]",
         "tests/sim/lint/mark-data-near-miss.toml:33:8: warning: the data \"Unlinked\" of the \"ScriptParams\" "
         "link from Idol to Trapdoor is not \"Unlink\": UnlinkOnContained compares the whole data, so "
         "Trapdoor is never marked; write \"Unlink\" [mark-data-near-miss]"}},
    BrokenLevel{
        "message-never-sent.toml",
        {"tests/sim/lint/message-never-sent.toml:71:11: warning: no script on Tolling sends \"TurnOnn\", so it never "
         "comes from there: TrapRelayRepeat sends \"TurnOn\" along its \"ControlDevice\" links; did you mean "
         "\"TurnOn\"? [message-never-sent]",
         "tests/sim/lint/message-never-sent.toml:76:11: warning: no script on Tolling sends \"TurnOff\", so it never "
         "comes from there: TrapRelayRepeat sends \"TurnOn\" along its \"ControlDevice\" links [message-never-sent]",
         "tests/sim/lint/message-never-sent.toml:81:11: warning: no script on Tolling sends \"Timer\", so it never "
         "comes from there: TrapRelayRepeat sends \"TurnOn\" along its \"ControlDevice\" links; its timers "
         "(\"Repeat\") come back to it as \"Timer\" from the engine: expect \"Timer\" without from "
         "[message-never-sent]",
         "tests/sim/lint/message-never-sent.toml:86:11: warning: no script on Switchboard sends \"TurnOn\", so it "
         "never comes from there: TolvaneValidator sends no message as its object; it forwards \"TurnOn\" and "
         "\"TurnOff\" to one of its \"ScriptParams\" targets, sender kept: expect them from whatever sent them to "
         "Switchboard [message-never-sent]"}},
    BrokenLevel{
        "message-not-taken.toml",
        {"tests/sim/lint/message-not-taken.toml:28:8: warning: no script on AlarmBox takes \"TurnOnn\": "
         "TrapRandomTimer takes \"BeginScript\", \"TurnOn\", \"Timer\", \"NowLocked\" and \"NowUnlocked\"; "
         "did you mean \"TurnOn\"? [message-not-taken]",
         "tests/sim/lint/message-not-taken.toml:33:8: warning: no script on AlarmBox takes \"TurnOff\": "
         "TrapRandomTimer takes \"BeginScript\", \"TurnOn\", \"Timer\", \"NowLocked\" and \"NowUnlocked\" "
         "[message-not-taken]",
         "tests/sim/lint/message-not-taken.toml:40:8: warning: \"Validate\" with the data \"2\", which is no "
         "whole number, changes nothing: TolvaneValidator on Switchboard keeps only whole-number data; write "
         "data = 2 without quotes [message-not-taken]",
         "tests/sim/lint/message-not-taken.toml:46:8: warning: \"Validate\" with the data 2.0, which is no whole "
         "number, changes nothing: TolvaneValidator on Switchboard keeps only whole-number data; write data = "
         "2 [message-not-taken]"}},
    BrokenLevel{"no-sim-start.toml",
                {"tests/sim/lint/no-sim-start.toml:7:12: warning: DoorFrobInert on CellDoor acts when the simulation "
                 "starts, and no step starts it: the marked objects are not brought into line with the door until it "
                 "first moves; add a step with sim = \"start\" [no-sim-start]"}},
    BrokenLevel{"no-player.toml",
                {"tests/sim/lint/no-player.toml:4:12: error: TrapDisarmPlayer on WeaponRack needs an object named "
                 "\"Player\", and the level has none: \"TurnOn\" searches every container of the level and \"TurnOff\" "
                 "gives nothing back; add [[object]] name = \"Player\" [no-player]"}},
    BrokenLevel{"note-duplicate-key.toml",
                {"tests/sim/lint/note-duplicate-key.toml:5:36: warning: \"min_time\" is given again: the entry "
                 "\"min_time=500\" at column 9 answers it first, so this one is never read; remove one of them "
                 "[note-duplicate-key]"}},
    BrokenLevel{"note-entry-without-equals.toml",
                {"tests/sim/lint/note-entry-without-equals.toml:12:9: warning: \"noflash\" has no '=' and is ignored; "
                 "write it as noflash=1 [note-entry-without-equals]"}},
    BrokenLevel{
        "note-prefix-capture.toml",
        {"tests/sim/lint/note-prefix-capture.toml:5:9: warning: \"m\" is read as \"min_time\" and \"max_time\": an "
         "entry answers every key its name begins; write the key in full [note-prefix-capture]"}},
    BrokenLevel{"note-quoted-variable.toml",
                {"tests/sim/lint/note-quoted-variable.toml:8:18: warning: \"'$vault_delay'\" between quotes is not a "
                 "quest variable: min_time reads 0; write $vault_delay without quotes [note-quoted-variable]"}},
    // The space is reported, and nothing that follows from "max_time" reading 0.
    BrokenLevel{
        "note-space-before-equals-bounds.toml",
        {"tests/sim/lint/note-space-before-equals-bounds.toml:6:23: warning: \"max_time \" is not \"max_time\": "
         "the white space before '=' belongs to the name, so no script reads this entry; remove it "
         "[note-space-before-equals]"}},
    BrokenLevel{
        "note-space-before-equals.toml",
        {"tests/sim/lint/note-space-before-equals.toml:6:9: warning: \"min_time \" is not \"min_time\": the white "
         "space before '=' belongs to the name, so no script reads this entry; remove it [note-space-before-equals]"}},
    BrokenLevel{"note-unknown-key.toml",
                {"tests/sim/lint/note-unknown-key.toml:6:36: warning: no script on AlarmBox reads \"max_tmie\"; did "
                 "you mean \"max_time\"? [note-unknown-key]"}},
    BrokenLevel{"note-unknown-variable.toml",
                {"tests/sim/lint/note-unknown-variable.toml:8:18: warning: the level has no quest variable "
                 "\"vault_dealy\": min_time reads 0; did you mean \"vault_delay\"? [note-unknown-variable]"}},
    BrokenLevel{"note-value-hex.toml",
                {"tests/sim/lint/note-value-hex.toml:6:27: warning: \"0x1F4\" is hexadecimal, which is not read: "
                 "interval reads 0 (ms); write 500 [note-value-not-decimal]",
                 "tests/sim/lint/note-value-hex.toml:6:27: warning: \"interval\" reads 0: the relays of a series come "
                 "as fast as the engine repeats timers; add interval=MS [relay-repeat-without-interval]"}},
    BrokenLevel{"note-value-not-decimal.toml",
                {"tests/sim/lint/note-value-not-decimal.toml:6:18: warning: \"1.5s\" is a fraction: min_time reads 1 "
                 "(ms); write a whole number of milliseconds, 1500 for 1.5s [note-value-not-decimal]",
                 "tests/sim/lint/note-value-not-decimal.toml:6:32: warning: \"2000ms\" is not a whole number: max_time "
                 "reads 2000 (ms) and \"ms\" is ignored; write 2000 alone [note-value-not-decimal]"}},
    BrokenLevel{"note-comma-separator.toml",
                {"tests/sim/lint/note-comma-separator.toml:6:16: warning: \"3,interval=500\" is not a whole number: "
                 "repeat reads 3 and \",interval=500\" is ignored; entries are separated by ';': write "
                 "repeat=3;interval=500 [note-value-not-decimal]"}},
    BrokenLevel{
        "note-value-out-of-range.toml",
        {"tests/sim/lint/note-value-out-of-range.toml:5:29: warning: \"99999999999\" is beyond the 32-bit range: "
         "max_time reads 2147483647; write a number from -2147483648 to 2147483647 [note-value-out-of-range]"}},
    BrokenLevel{"random-timer-bounds-reversed.toml",
                {"tests/sim/lint/random-timer-bounds-reversed.toml:5:18: warning: \"min_time\" (3000) is above "
                 "\"max_time\" (1000): the delay is drawn between them unswapped, which the game does not define; swap "
                 "them [random-timer-bounds-reversed]"}},
    BrokenLevel{"random-timer-negative-bound.toml",
                {"tests/sim/lint/random-timer-negative-bound.toml:5:18: warning: \"min_time\" reads -450: a negative "
                 "delay is passed on to the engine as written, and what the game does with it is the engine's (the "
                 "simulator fires it at once, as a delay of 0); make it 0 or more [random-timer-negative-bound]",
                 "tests/sim/lint/random-timer-negative-bound.toml:5:32: warning: \"max_time\" reads -200: a negative "
                 "delay is passed on to the engine as written, and what the game does with it is the engine's (the "
                 "simulator fires it at once, as a delay of 0); make it 0 or more [random-timer-negative-bound]"}},
    BrokenLevel{
        "randomness-without-targets.toml",
        {"tests/sim/lint/randomness-without-targets.toml:8:12: error: TrapRandomness on Unwired has no "
         "\"ControlDevice\" link from it: every \"TurnOn\" and \"TurnOff\" fails with the debug line \"TrapRandomness "
         "#ID: Exception caught: \\nvector\" (a line break before \"vector\"); link it to its targets with "
         "\"ControlDevice\" [randomness-without-targets]"}},
    BrokenLevel{"relay-cycle.toml",
                {"tests/sim/lint/relay-cycle.toml:16:1: error: \"TurnOn\" goes round Chooser -> Switchboard -> "
                 "Chooser inside one delivery and never stops by itself: once it has come back 1024 times the module "
                 "cuts it with the debug line \"Relay loop begun by #ID stopped, not delivered: TurnOn\", and the "
                 "relays past that are lost; break the loop [relay-cycle]"}},
    BrokenLevel{"relay-cycle-by-chance.toml",
                {"tests/sim/lint/relay-cycle-by-chance.toml:25:1: warning: \"TurnOn\" can go round Chooser -> "
                 "Switchboard -> Chooser inside one delivery until Chooser draws a target that does not lead back: it "
                 "ends by chance, mostly within a few turns, but should it come back 1024 times the module cuts it "
                 "with the debug line \"Relay loop begun by #ID stopped, not delivered: TurnOn\"; break the loop "
                 "unless each turn is meant [relay-cycle]",
                 "tests/sim/lint/relay-cycle-by-chance.toml:37:1: warning: \"TurnOn\" can go round Objective -> "
                 "Objective inside one delivery until a roll of Objective fails: it ends by chance, mostly within a "
                 "few turns, but should it come back 1024 times the module cuts it with the debug line \"Relay loop "
                 "begun by #ID stopped, not delivered: TurnOn\"; break the loop unless each turn is meant "
                 "[relay-cycle]"}},
    BrokenLevel{"relay-repeat-not-positive.toml",
                {"tests/sim/lint/relay-repeat-not-positive.toml:4:12: error: TrapRelayRepeat on Tolling has no "
                 "\"repeat\" in its note: \"TurnOn\" does nothing; add repeat=N [relay-repeat-not-positive]"}},
    BrokenLevel{"relay-repeat-without-interval.toml",
                {"tests/sim/lint/relay-repeat-without-interval.toml:5:12: warning: TrapRelayRepeat on Tolling has no "
                 "\"interval\": the relays of a series come as fast as the engine repeats timers; add interval=MS "
                 "[relay-repeat-without-interval]"}},
    BrokenLevel{"relay-repeat-zero.toml",
                {"tests/sim/lint/relay-repeat-zero.toml:5:16: error: \"repeat\" reads 0: \"TurnOn\" does nothing; make "
                 "it 1 or more [relay-repeat-not-positive]"}},
    BrokenLevel{"relay-without-targets.toml",
                {"tests/sim/lint/relay-without-targets.toml:4:12: warning: TolvaneObjective on Objective has no "
                 "\"ControlDevice\" link from it: the successful roll reaches nothing; link it to the objects it "
                 "should turn on with \"ControlDevice\" [relay-without-targets]"}},
    BrokenLevel{"render-flash-player-without-archetype.toml",
                {"tests/sim/lint/render-flash-player-without-archetype.toml:11:12: error: TrapRenderFlash on FlashTrap "
                 "borrows the flash of the player's archetype, and Player has none: \"TurnOn\" does nothing; give "
                 "Player an archetype [render-flash-player-without-archetype]"}},
    BrokenLevel{"render-flash-without-flash.toml",
                {"tests/sim/lint/render-flash-without-flash.toml:11:12: error: TrapRenderFlash on FlashTrap has no "
                 "\"RenderFlash\" link from it: \"TurnOn\" does nothing; link it to its flash object with "
                 "\"RenderFlash\" [render-flash-without-flash]"}},
    BrokenLevel{"stored-unknown-name.toml",
                {"tests/sim/lint/stored-unknown-name.toml:18:9: error: no script stores under the class "
                 "\"cScr_Validater\", so nothing is ever stored there; did you mean \"cScr_Validator\"? "
                 "[stored-unknown-name]",
                 "tests/sim/lint/stored-unknown-name.toml:23:10: error: \"cScr_Validator\" stores no variable "
                 "\"m_iValidate\", so nothing is ever stored there; did you mean \"m_iValidateParam\"? "
                 "[stored-unknown-name]"}},
    BrokenLevel{"time-unit.toml",
                {"tests/sim/lint/time-unit.toml:6:18: warning: \"min_time\" reads 2: that is 2 ms; did you mean 2000 "
                 "(2 s)? [time-unit]",
                 "tests/sim/lint/time-unit.toml:17:6: warning: at = 5 is 5 ms; write \"5s\" for seconds, or \"5ms\" to "
                 "keep it [time-unit]"}},
    BrokenLevel{"unlink-without-marks.toml",
                {"tests/sim/lint/unlink-without-marks.toml:7:12: warning: UnlinkOnContained on Idol has no "
                 "\"ScriptParams\" link from it with the data \"Unlink\": taking it removes nothing; mark each object "
                 "to cut off with a \"ScriptParams\" link from it whose data is \"Unlink\" [unlink-without-marks]"}},
    BrokenLevel{"validator-duplicate-number.toml",
                {"tests/sim/lint/validator-duplicate-number.toml:16:8: warning: the links to NorthGate and to "
                 "SouthGate (line 18) carry the same number 2: only the last receives, NorthGate never does; give each "
                 "target its own number [validator-duplicate-number]"}},
    BrokenLevel{
        "validator-unselectable-data.toml",
        {"tests/sim/lint/validator-unselectable-data.toml:20:8: warning: the data \"03\" of the link to NorthGate is "
         "no number that \"Validate\" can choose (it is matched with the number written plainly, like \"3\" or "
         "\"-5\"): NorthGate never receives anything; write \"3\" [validator-unselectable-data]",
         "tests/sim/lint/validator-unselectable-data.toml:26:8: warning: the data \"+1\" of the link to SouthGate is "
         "no number that \"Validate\" can choose (it is matched with the number written plainly, like \"3\" or "
         "\"-5\"): SouthGate never receives anything; write \"1\" [validator-unselectable-data]",
         "tests/sim/lint/validator-unselectable-data.toml:32:8: warning: the data \"three\" of the link to EastGate is "
         "no number that \"Validate\" can choose (it is matched with the number written plainly, like \"3\" or "
         "\"-5\"): EastGate never receives anything; write the target's number [validator-unselectable-data]"}},
    BrokenLevel{"zero-delay-loop.toml",
                {"tests/sim/lint/zero-delay-loop.toml:9:29: warning: \"TurnOn\" goes round Pulse -> Chooser -> Pulse "
                 "and never stops: the TrapRandomTimer on Pulse waits no time (\"min_time\" and \"max_time\" read 0 "
                 "and 0), so the loop comes round again at the same moment, for ever; in the game it fires every "
                 "frame for the rest of the mission; give the timer a delay or break the loop [zero-delay-loop]"}}};

class LintRuleTest : public ::testing::TestWithParam<BrokenLevel> {};

TEST_P(LintRuleTest, PrintsExactlyTheseLines) {
  EXPECT_EQ(GetParam().lines, LintLines(std::string("tests/sim/lint/") + GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(Rules, LintRuleTest, ::testing::ValuesIn(kBroken));

// The rule names in the table, each documented in docs/lint.md.
std::set<std::string> RulesOf(const std::vector<BrokenLevel>& levels) {
  std::set<std::string> rules;
  for (const BrokenLevel& level : levels) {
    for (const std::string& line : level.lines) {
      rules.insert(line.substr(line.rfind('[') + 1, line.size() - line.rfind('[') - 2));
    }
  }
  return rules;
}

TEST(LintRules, EveryRuleHasABrokenLevelAndADocumentedExample) {
  const std::set<std::string> expected = {"note-unknown-key",
                                          "note-space-before-equals",
                                          "note-prefix-capture",
                                          "note-duplicate-key",
                                          "note-value-not-decimal",
                                          "note-value-out-of-range",
                                          "note-quoted-variable",
                                          "note-unknown-variable",
                                          "note-entry-without-equals",
                                          "randomness-without-targets",
                                          "relay-without-targets",
                                          "relay-repeat-not-positive",
                                          "relay-repeat-without-interval",
                                          "random-timer-bounds-reversed",
                                          "random-timer-negative-bound",
                                          "unlink-without-marks",
                                          "frob-inert-without-marks",
                                          "frob-inert-not-a-door",
                                          "frob-inert-without-metaproperty",
                                          "no-player",
                                          "render-flash-without-flash",
                                          "render-flash-player-without-archetype",
                                          "blood-sword-without-particles",
                                          "validator-unselectable-data",
                                          "validator-duplicate-number",
                                          "relay-cycle",
                                          "mark-data-near-miss",
                                          "link-nearly-right",
                                          "no-sim-start",
                                          "message-not-taken",
                                          "message-never-sent",
                                          "time-unit",
                                          "stored-unknown-name",
                                          "zero-delay-loop"};
  EXPECT_EQ(expected, RulesOf(kBroken));
  const std::string doc = Slurp(kSource + "/docs/lint.md");
  for (const std::string& rule : expected) {
    EXPECT_NE(std::string::npos, doc.find("### " + rule + "\n")) << rule << " has no section in docs/lint.md";
  }
}

TEST(LintRules, EveryBrokenLevelIsInTheTable) {
  std::set<std::string> listed;
  for (const BrokenLevel& level : kBroken) {
    listed.insert(level.file);
  }
  for (const auto& entry : std::filesystem::directory_iterator(kSource + "/tests/sim/lint")) {
    if (entry.path().extension() == ".toml") {
      EXPECT_EQ(1U, listed.count(entry.path().filename().string())) << entry.path();
    }
  }
}

// A clean level per script, and every example: nothing to say, and the run
// holds its expectations.
std::vector<std::string> CleanLevels() {
  std::vector<std::string> levels;
  for (const char* folder : {"tests/sim/lint/clean", "examples"}) {
    for (const auto& entry : std::filesystem::directory_iterator(kSource + "/" + folder)) {
      if (entry.path().extension() == ".toml") {
        levels.push_back(std::string(folder) + "/" + entry.path().filename().string());
      }
    }
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}

class CleanLevelTest : public ::testing::TestWithParam<std::string> {};

// The expectations the rule warns of are those that fail when the level
// runs, and those it lets pass hold: a relay's own message, one a step sends
// as the relay, one the validator forwards from the lever.
TEST(LintExpectedSenders, WarnedExpectationsAreThoseThatFail) {
  const std::string file = "tests/sim/lint/message-never-sent.toml";
  sim::Diagnostics diagnostics(file);
  const auto level = sim::ReadLevel(file, Slurp(kSource + "/" + file), sim::ScriptNames(), diagnostics);
  ASSERT_TRUE(level.has_value());
  sim::Lint(*level, diagnostics);
  std::set<std::int32_t> warned;
  for (const sim::Diagnostic& finding : diagnostics.All()) {
    warned.insert(finding.pos.line);
  }
  std::set<std::int32_t> failed;
  const sim::RunResult result = sim::RunLevel(*level, &ScriptModuleInit, {});
  for (const sim::ExpectationResult& expectation : result.expectations) {
    if (!expectation.held) {
      failed.insert(expectation.pos.line + 1);  // the finding is at its message, the line after [[expect]]
    }
  }
  EXPECT_EQ(4U, warned.size());
  EXPECT_EQ(warned, failed);
}

TEST_P(CleanLevelTest, LintsCleanAndRuns) {
  EXPECT_EQ(std::vector<std::string>(), LintLines(GetParam()));
  sim::Diagnostics diagnostics(GetParam());
  const auto level = sim::ReadLevel(GetParam(), Slurp(kSource + "/" + GetParam()), sim::ScriptNames(), diagnostics);
  ASSERT_TRUE(level.has_value());
  EXPECT_TRUE(sim::RunLevel(*level, &ScriptModuleInit, {}).Passed());
}

INSTANTIATE_TEST_SUITE_P(Levels, CleanLevelTest, ::testing::ValuesIn(CleanLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
                           }
                           return name;
                         });

TEST(LintClean, EveryScriptHasACleanLevel) {
  for (const sim::ScriptDescription& script : sim::ScriptCatalog()) {
    bool found = false;
    for (const auto& entry : std::filesystem::directory_iterator(kSource + "/tests/sim/lint/clean")) {
      found = found || Slurp(entry.path().string()).find("scripts = [\"" + script.name + "\"]") != std::string::npos;
    }
    EXPECT_TRUE(found) << script.name;
  }
}

TEST(LintOutput, JsonHasOneObjectPerFinding) {
  sim::Diagnostic finding{"level.toml", {3, 9}, sim::Severity::Warning, "\"m\" is read", "note-prefix-capture"};
  EXPECT_EQ(
      "{\"file\":\"level.toml\",\"line\":3,\"column\":9,\"severity\":\"warning\",\"rule\":\"note-prefix-capture\","
      "\"message\":\"\\\"m\\\" is read\"}",
      sim::FormatJson(finding));
  EXPECT_EQ("level.toml:3:9: warning: \"m\" is read [note-prefix-capture]", sim::Format(finding));
}

// A note written with escapes or over several lines is pointed at where its
// string starts; one written plainly, at the entry itself.
TEST(LintPositions, InsideAPlainStringAndAtTheStartOfOthers) {
  const std::string base =
      "[[object]]\nname = \"Bell\"\n[[link]]\nflavor = \"ControlDevice\"\nfrom = \"Box\"\nto = \"Bell\"\n"
      "[[object]]\nname = \"Box\"\nscripts = [\"TrapRandomTimer\"]\n";
  const auto columns = [](const std::string& toml) {
    sim::Diagnostics diagnostics("level.toml");
    const auto level = sim::ReadLevel("level.toml", toml, sim::ScriptNames(), diagnostics);
    EXPECT_TRUE(level.has_value());
    if (level) {
      sim::Lint(*level, diagnostics);
    }
    std::vector<std::int32_t> found;
    for (const sim::Diagnostic& diagnostic : diagnostics.All()) {
      found.push_back(diagnostic.pos.column);
    }
    return found;
  };
  using Columns = std::vector<std::int32_t>;
  EXPECT_EQ(Columns{20}, columns(base + "note = \"max_time=0;mx=2\"\n"));
  EXPECT_EQ(Columns{20}, columns(base + "note = 'max_time=0;mx=2'\n"));
  EXPECT_EQ(Columns{8}, columns(base + "note = \"max_time=\\u0030;mx=2\"\n"));
  EXPECT_EQ(Columns{8}, columns(base + "note = \"\"\"max_time=0;mx=2\"\"\"\n"));
  // toml++ counts code points: a two-byte letter is one column.
  EXPECT_EQ((Columns{9, 13}), columns(base + "note = \"\u00e9=1;mx=2\"\n"));
}

// A chain of relays as long as a big level, closed into one loop by its last
// link: the loop search keeps its path on the heap (a frame per object would
// overflow the stack) and finds each object's links without going through
// every link of the level.
TEST(LintRelayCycles, FollowAChainOfAHundredThousandObjects) {
  constexpr int kLength = 100000;
  sim::Level level;
  level.objects.resize(kLength + 1);
  for (int i = 0; i < kLength; ++i) {
    level.objects[i].name.value = "Relay" + std::to_string(i);
    level.objects[i].scripts.push_back({"TrapRandomness", {}});
    level.links.push_back(sim::LinkDecl{
        {"ControlDevice", {}}, level.objects[i].name, {"Relay" + std::to_string((i + 1) % kLength), {}}, {}, {}});
  }
  // A lamp at the side, so that the search meets a target without relays.
  level.objects[kLength].name.value = "Lamp";
  level.links.push_back(sim::LinkDecl{{"ControlDevice", {}}, {"Relay5", {}}, {"Lamp", {}}, {}, {}});
  level.names = std::make_shared<const sim::LevelNames>(level);  // as the reader finds them
  sim::Diagnostics diagnostics("chain.toml");
  sim::Lint(level, diagnostics);
  ASSERT_EQ(1U, diagnostics.All().size());
  const std::string& text = diagnostics.All().front().text;
  EXPECT_EQ(0U, text.find("\"TurnOn\" can go round Relay0 -> Relay1 -> Relay2 -> ")) << text.substr(0, 80);
  EXPECT_NE(std::string::npos, text.find(" -> Relay99999 -> Relay0 inside one delivery"));
}

}  // namespace
