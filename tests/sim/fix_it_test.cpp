// Every fix-it a message gives is one the level format accepts: each
// suggestion is applied to the broken level as the message words it, and the
// level then reads without faults (and lints without an error, or any finding
// of the rule that gave it).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "sim/catalog/script_catalog.h"
#include "sim/level/level_reader.h"
#include "sim/lint/lint.h"

namespace {

// A newline at the end of the text gives no extra empty line, so JoinLines gives back a text that
// ends in one unchanged.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\n";
  }
  return text;
}

// The text between `before` and `after` in the message; "" when absent.
std::string Between(const std::string& message, const std::string& before, const std::string& after) {
  // The search for the end starts past the whole of `before`, so a quote that closes `before` is
  // not taken for the start of `after`. An empty text between the two gives "" as well, which
  // Apply treats as no suggestion.
  const std::size_t start = message.find(before);
  if (start == std::string::npos) {
    return "";
  }
  const std::size_t end = message.find(after, start + before.size());
  return end == std::string::npos ? "" : message.substr(start + before.size(), end - start - before.size());
}

// The level with the suggestion of the finding applied, as its words say;
// "" when the message holds no suggestion this test knows how to follow.
std::string Apply(const std::string& level, const sim::Diagnostic& finding) {
  // The wordings are tried in turn and the first that matches is followed, so a message holding
  // two suggestions has only the earlier branch's applied. Rewording a message in the reader or
  // the lint means changing its branch here too.
  const std::string& message = finding.text;
  std::vector<std::string> lines = SplitLines(level);
  // Positions count from 1. The reference points into `lines`, so a branch that changes `line` has
  // changed what JoinLines puts together; at() throws when the finding's line is outside the
  // level.
  std::string& line = lines.at(static_cast<std::size_t>(finding.pos.line) - 1);
  const std::size_t column = static_cast<std::size_t>(finding.pos.column) - 1;
  if (const std::string meant = Between(message, "did you mean \"", "\"?"); !meant.empty()) {
    // The name at the finding's place, a key, a text in quotes or a note's
    // $variable, becomes the one meant.
    const bool quoted = line[column] == '"';
    // The character at the finding's place tells how far the name runs. A bare key such as scritps
    // ends at a space or '=', a quoted name at its closing quote, and with the finding on the $ of
    // "min_time=$gap;max_time=2000" only gap is replaced, up to the ';'. The quote or $ itself
    // stays. Where no end mark follows, `end` is npos and the replacement runs to the end of the
    // line.
    const bool variable = line[column] == '$';
    const std::size_t begin = column + (quoted || variable ? 1 : 0);
    const std::size_t end = quoted ? line.find('"', begin) : line.find_first_of(variable ? ";\" " : " =", begin);
    line.replace(begin, end - begin, meant);
    return JoinLines(lines);
  }
  if (const std::string declaration = Between(message, "declare it with ", " at the top of the level");
      !declaration.empty()) {
    // The declaration has to come before the first header, since in TOML a key written after a
    // header belongs to that table.
    return declaration + "\n" + level;
  }
  // The "$" added to the message marks its end, so the suggestion is read to the end of the
  // message and must hold no "$" of its own. It is split at its first space: [[object]] name = "X"
  // becomes the header on one line and the key on the next. The table goes after the level's last
  // line, which must therefore end in a newline, as it does in the cases below.
  if (const std::string table = Between(message + "$", "add [[", "$"); !table.empty()) {
    return level + "[[" + table.substr(0, table.find(' ')) + "\n" + table.substr(table.find(' ') + 1) + "\n";
  }
  // The last "write " counts, and only with a " = " after it, so the word in ordinary prose is not
  // taken for a suggestion. Everything after its six characters becomes the line, so the message
  // has to end with the suggestion.
  if (const std::size_t write = message.rfind("write ");
      write != std::string::npos && message.find(" = ", write) != std::string::npos) {
    // "write key = value" stands for the whole line.
    line = message.substr(write + 6);
    return JoinLines(lines);
  }
  if (const std::string quote = Between(message, "end it with ", " on the same line"); !quote.empty()) {
    // The missing mark goes at the very end of the line: with a double quote given, name = "Lever
    // becomes name = "Lever".
    line += quote;
    return JoinLines(lines);
  }
  if (const std::string header = Between(message, "is not written as ", ";"); !header.empty()) {
    line = header;
    return JoinLines(lines);
  }
  // The line the finding points at is the one removed, and the other one stays. `line` must not be
  // used after the erase, which moves or ends what it refers to.
  if (message.find("is given twice") != std::string::npos && message.find("keep one of them") != std::string::npos) {
    lines.erase(lines.begin() + finding.pos.line - 1);
    return JoinLines(lines);
  }
  return "";
}

// One broken level and the finding whose suggestion is to be followed; `fault` only describes the
// case in the test's output.
struct FixIt {
  const char* fault;
  const char* toml;
  const char* rule;  // "" for a fault of the level file, which is an error
};

// GoogleTest prints a parameter with this operator, so a failing case shows its description
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const FixIt& c) { return out << c.fault; }

// The findings on the level: the reader's, then (when it reads) the lint's.
std::vector<sim::Diagnostic> Findings(const std::string& toml) {
  sim::Diagnostics diagnostics("level.toml");
  // A level that does not read gives no value to lint, so only the reader's findings come back.
  // After a fix the same call therefore shows both a fault that remains and whatever the lint says
  // once the level reads.
  const auto level = sim::ReadLevel("level.toml", toml, sim::ScriptNames(), diagnostics);
  if (level) {
    sim::Lint(*level, diagnostics);
  }
  return diagnostics.All();
}

class FixItTest : public ::testing::TestWithParam<FixIt> {};

TEST_P(FixItTest, TheSuggestionAppliedMakesTheLevelRead) {
  const std::vector<sim::Diagnostic> before = Findings(GetParam().toml);
  const std::string rule = GetParam().rule;
  // A finding of a named rule is taken at any severity. Those of the reader are told by their
  // empty rule, which is why they must be errors too: a milder finding without a rule is not the
  // fault meant.
  const auto found = std::find_if(before.begin(), before.end(), [&rule](const sim::Diagnostic& finding) {
    return finding.rule == rule && (!rule.empty() || finding.severity == sim::Severity::Error);
  });
  // The test stops here when nothing matches, because the iterator is dereferenced next.
  ASSERT_NE(before.end(), found);
  const sim::Diagnostic& finding = *found;
  const std::string fixed = Apply(GetParam().toml, finding);
  ASSERT_NE("", fixed) << "no suggestion to follow in: " << finding.text;
  for (const sim::Diagnostic& after : Findings(fixed)) {
    EXPECT_NE(sim::Severity::Error, after.severity) << fixed << sim::Format(after);
    // For a named rule, no finding of that rule may remain, not even a warning. A reader's fault
    // has no rule, and comparing with "" would fail on every later finding without one, so "-"
    // stands in and the severity check above decides alone.
    EXPECT_NE(finding.rule.empty() ? std::string("-") : finding.rule, after.rule) << fixed << sim::Format(after);
  }
}

// The cases with an empty rule are faults of the reader; the later ones name the lint rule whose
// message is followed. A new case needs a level that has no other error, since one that the
// suggestion leaves behind fails the test.
INSTANTIATE_TEST_SUITE_P(
    Suggestions, FixItTest,
    ::testing::Values(
        FixIt{"misspelt key", "[[object]]\nname = \"Lever\"\nscritps = [\"TrapRandomTimer\"]\n", ""},
        FixIt{"the designer's word for note", "[[object]]\nname = \"Lever\"\ndesignnote = \"repeat=1\"\n", ""},
        FixIt{"the designer's word for to",
              "[[object]]\nname = \"Lever\"\n[[object]]\nname = \"Bell\"\n[[link]]\nflavor = \"ControlDevice\"\n"
              "from = \"Lever\"\ndest = \"Bell\"\n",
              ""},
        FixIt{"misspelt object",
              "[[object]]\nname = \"Lever\"\n[[link]]\nflavor = \"ControlDevice\"\nfrom = \"Lever\"\nto = \"Lver\"\n",
              ""},
        FixIt{"undeclared metaproperty",
              "[[object]]\nname = \"Lever\"\n[[expect]]\nmetaproperty = \"FrobInert\"\nobject = \"Lever\"\n", ""},
        FixIt{"undefined object", "[[object]]\nname = \"Lever\"\n[[step]]\nat = \"1s\"\nopen = \"CellDoor\"\n", ""},
        FixIt{"text without its closing quote", "[[object]]\nname = \"Lever\n", ""},
        FixIt{"key without '='", "[[object]]\nname \"Lever\"\n", ""},
        FixIt{"key with ':'", "[[object]]\nname: \"Lever\"\n", ""},
        FixIt{"table header with one bracket short", "[[object]\nname = \"Lever\"\n", ""},
        FixIt{"key given twice", "[[object]]\nname = \"Lever\"\nname = \"Lever\"\n", ""},
        FixIt{"time without quotes", "[[object]]\nname = \"Lever\"\n[[step]]\nat = 1s\nlock = \"Lever\"\n", ""},
        FixIt{"metaproperty the door needs",
              "[[object]]\nname = \"CellDoor\"\nscripts = [\"DoorFrobInert\"]\n"
              "door = \"closed\"\n",
              "frob-inert-without-metaproperty"},
        FixIt{"player the trap needs", "[[object]]\nname = \"Rack\"\nscripts = [\"TrapDisarmPlayer\"]\n", "no-player"},
        FixIt{
            "script listed twice",
            "[[object]]\nname = \"Alarm\"\nscripts = [\"TrapRelayRepeat\", \"BloodSword\", \"trapRelayRepeat\"]\n"
            "note = \"repeat=1\"\n[[object]]\nname = \"Bell\"\n[[link]]\nflavor = \"ControlDevice\"\nfrom = \"Alarm\"\n"
            "to = \"Bell\"\n[[link]]\nflavor = \"ParticleAttachement\"\nfrom = \"Bell\"\nto = \"Alarm\"\n"
            "[[object]]\nname = \"Player\"\n",
            "script-listed-twice"},
        FixIt{"quest variable one slip from a step's",
              "[[object]]\nname = \"Timer\"\nscripts = [\"TrapRandomTimer\"]\nnote = \"min_time=$gap;max_time=2000\"\n"
              "[[step]]\nat = \"1s\"\nquest = { gpa = 1500 }\n",
              "quest-variable-near-miss"},
        FixIt{"stored on an object without the script",
              "[[object]]\nname = \"Switchboard\"\nscripts = [\"TolvaneValidator\"]\n[[object]]\nname = \"Gate\"\n"
              "[[link]]\nflavor = \"ScriptParams\"\nfrom = \"Switchboard\"\nto = \"Gate\"\ndata = \"1\"\n"
              "[[expect]]\nstored = \"m_iValidateParam\"\nclass = \"cScr_Validator\"\nobject = \"Gate\"\nvalue = 0\n",
              "stored-class-not-carried"},
        FixIt{"a text expected of a whole number",
              "[[object]]\nname = \"Tolling\"\nscripts = [\"TrapRelayRepeat\"]\nnote = \"repeat=1\"\n"
              "[[object]]\nname = \"Bell\"\n[[link]]\nflavor = \"ControlDevice\"\nfrom = \"Tolling\"\nto = \"Bell\"\n"
              "[[expect]]\nmessage = \"TurnOn\"\nto = \"Bell\"\ndata = \"0\"\n",
              "expect-data-text-for-integer"}));

}  // namespace
