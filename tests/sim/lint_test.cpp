// tolvane-sim lint: each rule of its table on a small broken level under
// tests/sim/lint/, which ends with the exact lines it prints, and a clean
// level per script that lints clean and runs with its expectations held.
#include "sim/lint/lint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "module/script_module.h"
#include "sim/catalog/script_catalog.h"
#include "sim/level/level_names.h"
#include "sim/level/level_reader.h"
#include "sim/lint/rules.h"
#include "sim/run/runner.h"
#include "tests/sim/lint_verdict.h"

namespace {

// The build has to define TOLVANE_SOURCE_DIR as a string literal. Files are opened below this
// folder, so the tests do not depend on the directory they are started from.
const std::string kSource = TOLVANE_SOURCE_DIR;

// Returns the file's bytes unchanged; binary mode prevents any conversion of line ends. A file
// that cannot be opened gives an empty string and no error, so callers see only its effects, such
// as findings that do not appear.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  // Inserting the buffer of an empty or unopened file sets the fail bit of the stringstream, but
  // str() still returns an empty string afterwards.
  content << in.rdbuf();
  return content.str();
}

// The findings on a level file, as `tolvane-sim lint` prints them from the
// repository's folder.
std::vector<std::string> LintLines(const std::string& relative) {
  // Diagnostics gets the relative path, so the expected lines are the same wherever the repository
  // lies. Only Slurp gets the full path.
  sim::Diagnostics diagnostics(relative);
  const auto level = sim::ReadLevel(relative, Slurp(kSource + "/" + relative), sim::ScriptNames(), diagnostics);
  // A level that cannot be read is not linted. Its reading errors are in the same diagnostics and
  // come back as lines, so they show up in the comparison of the caller.
  if (level) {
    sim::Lint(*level, diagnostics);
  }
  std::ostringstream out;
  // The text goes through the real printer and is then split again, so the tests cover the order
  // and the layout of the output as well as the findings.
  sim::Print(diagnostics, out);
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  // getline drops the line end, and a final newline does not produce an empty last element. No
  // findings therefore give an empty vector if nothing is printed.
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// A broken level under tests/sim/lint/, and the lines it must print, with
// which it ends.
struct BrokenLevel {
  std::string file;  // under the repository's folder
  sim_test::Verdict verdict;
};

std::ostream& operator<<(std::ostream& out, const BrokenLevel& level) { return out << level.file; }

std::vector<BrokenLevel> BrokenLevels() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(kSource + "/tests/sim/lint")) {
    if (entry.path().extension() == ".toml") {
      files.push_back("tests/sim/lint/" + entry.path().filename().string());
    }
  }
  std::sort(files.begin(), files.end());
  std::vector<BrokenLevel> levels;
  levels.reserve(files.size());
  for (const std::string& file : files) {
    levels.push_back({file, sim_test::VerdictOf(file, Slurp((std::filesystem::path(kSource) / file).string()))});
  }
  return levels;
}

// A test's name made of a path: letters and digits, '_' for the rest.
std::string NameOf(std::string path) {
  for (char& c : path) {
    c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
  }
  return path;
}

class LintRuleTest : public ::testing::TestWithParam<BrokenLevel> {};

TEST_P(LintRuleTest, PrintsExactlyTheLinesItEndsWith) {
  const sim_test::Verdict& verdict = GetParam().verdict;
  EXPECT_FALSE(verdict.lines.empty()) << "a broken level ends with the lines it prints, as # expect: comments";
  EXPECT_TRUE(verdict.atTheEnd) << "its # expect: lines are the last of the file";
  EXPECT_EQ(verdict.lines, LintLines(GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(Rules, LintRuleTest, ::testing::ValuesIn(BrokenLevels()),
                         [](const ::testing::TestParamInfo<BrokenLevel>& info) {
                           return NameOf(std::filesystem::path(info.param.file).stem().string());
                         });

// The lines of the broken levels that a rule prints.
std::vector<std::string> LinesOf(const sim::RuleRow& row, const std::vector<BrokenLevel>& levels) {
  const std::string tag = " [" + row.name + "]";
  std::vector<std::string> lines;
  for (const BrokenLevel& level : levels) {
    for (const std::string& line : level.verdict.lines) {
      if (line.size() > tag.size() && line.compare(line.size() - tag.size(), tag.size(), tag) == 0) {
        lines.push_back(line);
      }
    }
  }
  return lines;
}

// Its section of docs/lint.md, up to the next heading of a section; "" when none.
std::string SectionOf(const sim::RuleRow& row, const std::string& doc) {
  const std::size_t begin = doc.find("### " + row.name + "\n");
  return begin == std::string::npos ? std::string() : doc.substr(begin, doc.find("\n##", begin) - begin);
}

// Rules whose broken level is too big to keep in the tree, and the level a
// test makes instead, whose lines the documents show: the chain of 2000
// relays that tests/sim/deep_chains_test.sh makes and lints.
const std::map<std::string, std::string> kMadeBrokenLevels = {{"relay-deeper-than-game", "chain-2000.toml"}};

// The lines of a section that name the level, in order.
std::vector<std::string> LinesNaming(const std::string& level, const std::string& section) {
  std::vector<std::string> lines;
  std::istringstream in(section);
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, level.size() + 1, level + ":") == 0) {
      lines.push_back(line);
    }
  }
  return lines;
}

TEST(LintRules, EveryRuleHasABrokenLevelAndADocumentedExample) {
  const std::vector<BrokenLevel> levels = BrokenLevels();
  const std::string doc = Slurp(kSource + "/docs/lint.md");
  for (const sim::RuleRow& row : sim::RuleTable()) {
    const std::string section = SectionOf(row, doc);
    const auto made = kMadeBrokenLevels.find(row.name);
    const std::vector<std::string> lines =
        made == kMadeBrokenLevels.end() ? LinesOf(row, levels) : LinesNaming(made->second, section);
    EXPECT_FALSE(lines.empty()) << row.name << " has no broken level under tests/sim/lint/ that prints it";
    const std::string severity = row.severity == sim::Severity::Error ? ": error: " : ": warning: ";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&severity](const std::string& line) { return line.find(severity) != std::string::npos; }))
        << row.name << " prints no" << severity << "line";
    EXPECT_FALSE(section.empty()) << row.name << " has no section in docs/lint.md";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&section](const std::string& line) { return section.find(line) != std::string::npos; }))
        << row.name << "'s section in docs/lint.md shows none of the lines its broken levels print";
  }
}

TEST(LintRules, EveryLineNamesARuleOfTheTable) {
  std::set<std::string> names;
  for (const sim::RuleRow& row : sim::RuleTable()) {
    EXPECT_TRUE(names.insert(row.name).second) << row.name << " is in the table twice";
  }
  for (const BrokenLevel& level : BrokenLevels()) {
    for (const std::string& line : level.verdict.lines) {
      const std::size_t open = line.rfind(" [");
      ASSERT_NE(std::string::npos, open) << line;
      EXPECT_EQ(1U, names.count(line.substr(open + 2, line.size() - open - 3))) << line;
    }
  }
}

TEST(LintRules, TheTableIsInTheOrderOfItsIds) {
  for (std::size_t i = 0; i < sim::RuleTable().size(); ++i) {
    EXPECT_EQ(static_cast<std::size_t>(sim::RuleTable()[i].rule), i) << sim::RuleTable()[i].name;
  }
}

// What a row says it concerns is scripts of the catalog or parts of a level;
// the scripts whose entries name a rule, as a need or as their own, are those
// its row names; and each of a script's own rules has its check.
TEST(LintRules, ConcernScriptsOfTheCatalogOrPartsOfALevel) {
  const std::set<std::string> parts = {"[[object]]", "note", "[[link]]", "[[step]]", "[[expect]]"};
  std::map<sim::Rule, std::set<std::string>> naming;
  for (const sim::ScriptDescription& script : sim::ScriptCatalog()) {
    for (const sim::LinkUse& link : script.links) {
      if (link.needed) {
        naming[link.needed->rule].insert(script.name);
      }
    }
    for (const sim::LookupUse& lookup : script.lookups) {
      if (lookup.needed) {
        naming[lookup.needed->rule].insert(script.name);
      }
    }
    for (const sim::Rule rule : script.rules) {
      naming[rule].insert(script.name);
      EXPECT_NE(nullptr, sim::Row(rule).check)
          << script.name << " names " << sim::Row(rule).name << ", which has no check";
    }
  }
  for (const sim::RuleRow& row : sim::RuleTable()) {
    EXPECT_FALSE(row.concerns.empty()) << row.name;
    std::set<std::string> scripts;
    for (const std::string& concern : row.concerns) {
      if (sim::FindScript(concern) != nullptr) {
        scripts.insert(concern);
      } else {
        EXPECT_EQ(1U, parts.count(concern)) << row.name << ": " << concern << " is no script and no part of a level";
      }
    }
    const auto named = naming.find(row.rule);
    if (named != naming.end()) {
      EXPECT_EQ(named->second, scripts) << row.name;
    }
    if (row.check != nullptr) {
      EXPECT_NE(naming.end(), named) << row.name << " has a check that no script's entry names";
    }
  }
}

// A clean level per script, and every example: nothing to say, and the run
// holds its expectations.
std::vector<std::string> CleanLevels() {
  std::vector<std::string> levels;
  // Both paths are relative to the source folder, since the results go to LintLines, which puts
  // that folder in front itself.
  for (const char* folder : {"tests/sim/lint/clean", "examples"}) {
    // Throws a filesystem_error if the folder does not exist, so an absent folder cannot pass for
    // an empty one.
    for (const auto& entry : std::filesystem::directory_iterator(kSource + "/" + folder)) {
      if (entry.path().extension() == ".toml") {
        levels.push_back(std::string(folder) + "/" + entry.path().filename().string());
      }
    }
  }
  // The order of a directory listing is unspecified; sorting gives the tests the same order on
  // every machine.
  std::sort(levels.begin(), levels.end());
  return levels;
}

// The parameter is the path of a level relative to the source folder, as CleanLevels builds it.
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

// The level is read twice because LintLines returns only text. The second reading yields the level
// object that RunLevel needs.
TEST_P(CleanLevelTest, LintsCleanAndRuns) {
  // Comparing with an empty vector, and not just calling empty(), makes gtest print the findings
  // when there are some.
  EXPECT_EQ(std::vector<std::string>(), LintLines(GetParam()));
  sim::Diagnostics diagnostics(GetParam());
  const auto level = sim::ReadLevel(GetParam(), Slurp(kSource + "/" + GetParam()), sim::ScriptNames(), diagnostics);
  // Has to stop the test on failure, because the next line dereferences the level.
  ASSERT_TRUE(level.has_value());
  // The level runs against the script module itself, entered through ScriptModuleInit, so a change
  // in a script's behaviour can fail here although lint has nothing to say.
  EXPECT_TRUE(sim::RunLevel(*level, &ScriptModuleInit, {}).Passed());
}

INSTANTIATE_TEST_SUITE_P(Levels, CleanLevelTest, ::testing::ValuesIn(CleanLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return NameOf(info.param); });

// Walks the script catalog, so adding a script there without a clean level fails this test.
TEST(LintClean, EveryScriptHasACleanLevel) {
  for (const sim::ScriptDescription& script : sim::ScriptCatalog()) {
    bool found = false;
    for (const auto& entry : std::filesystem::directory_iterator(kSource + "/tests/sim/lint/clean")) {
      // This is a search in the raw text, not in the parsed level, so the level has to contain the
      // line in exactly this spacing with the script alone in its list; scripts = ["A", "B"]
      // counts for neither. Once found is true, the || skips reading the remaining files.
      found = found || Slurp(entry.path().string()).find("scripts = [\"" + script.name + "\"]") != std::string::npos;
    }
    EXPECT_TRUE(found) << script.name;
  }
}

// The same finding in both output forms. JSON escapes the quotes inside the message and gives the
// rule its own field, while the plain form leaves the quotes alone and puts the rule in brackets
// at the end, where RulesOf looks for it.
TEST(LintOutput, JsonHasOneObjectPerFinding) {
  // The fields are filled by position: file, line and column, severity, message, rule. Message and
  // rule are both given as text, so swapping them would compile.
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
