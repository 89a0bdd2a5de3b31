// Every snippet of the documents is part of what the tests run, so the
// documents cannot drift from what the simulator does:
// - a ```toml block of README.md or docs/*.md is found in an example level, a
//   level of the lint's tests or a level of the simulator's tests;
// - every line of a ```text block of docs/levels.md or docs/lint.md is a line
//   the simulator gives on the level the line names: `tolvane-sim lint` on the
//   lint's levels, whose verdict (their `# expect:` lines) holds it too,
//   `tolvane-sim run --force` on tests/sim/levels/forced/ and `tolvane-sim run`
//   on the others. A level the tree does not hold is one the
//   tests make. (docs/sweeps.md's outputs are checked by sweep_docs_test.sh,
//   the ```sh commands of docs/levels.md and docs/lint.md by
//   doc_commands_test.sh.)
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "module/script_module.h"
#include "sim/catalog/script_catalog.h"
#include "sim/level/level_reader.h"
#include "sim/lint/lint.h"
#include "sim/report/report.h"
#include "sim/run/runner.h"
#include "tests/sim/broken_levels.h"
#include "tests/sim/lint_verdict.h"

namespace {

namespace fs = std::filesystem;

const std::string kSource = TOLVANE_SOURCE_DIR;
const std::string kLintLevels = "tests/sim/lint/";
// Levels run despite their lint errors, as `run --force` runs them.
const std::string kForcedLevels = "tests/sim/levels/forced/";

std::string Slurp(const std::string& relative) {
  std::ifstream in(kSource + "/" + relative, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The .toml files of a folder, as paths from the top of the tree, in order.
std::vector<std::string> LevelsIn(const std::string& folder) {
  std::vector<std::string> levels;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(kSource) / folder)) {
    if (entry.path().extension() == ".toml") {
      levels.push_back(folder + entry.path().filename().string());
    }
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}

// What `tolvane-sim lint` (lintOnly), `tolvane-sim run --force` (force) or
// `tolvane-sim run` prints on a level, both of its outputs together, as given
// the level's name.
std::vector<std::string> OutputOf(const std::string& name, const std::string& toml, bool lintOnly, bool force) {
  sim::Diagnostics diagnostics(name);
  const auto level = sim::ReadLevel(name, toml, sim::ScriptNames(), diagnostics);
  if (level) {
    sim::Lint(*level, diagnostics);
  }
  std::ostringstream out;
  sim::Print(diagnostics, out);
  if (!lintOnly && level && (force || !diagnostics.HasErrors())) {
    sim::PrintReport(name, sim::RunLevel(*level, &ScriptModuleInit, {}), sim::ReportOptions{}, out);
  }
  return LinesOf(out.str());
}

// A level the tests make, and whether the documents quote only its lint.
struct MadeLevel {
  std::vector<std::string> tomls;
  bool lintOnly = false;
};

// What tests/sim/chain_level.sh writes: a chain of `posts` relays at once.
std::string ChainLevel(int posts) {
  const std::string command = kSource + "/tests/sim/chain_level.sh " + std::to_string(posts);
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string text;
  if (pipe) {
    std::array<char, 4096> buffer{};
    for (std::size_t read = 0; (read = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;) {
      text.append(buffer.data(), read);
    }
  }
  EXPECT_FALSE(text.empty()) << command << " wrote nothing";
  return text;
}

// The levels the documents name that the tree does not hold, as the tests
// make them: the reader's broken levels, the vault with its expectation's
// window moved past the message, as the command-line test makes it, and the
// chain of 2000 relays of the deep chains' test, whose lint the lint's
// document quotes.
std::map<std::string, MadeLevel> MadeLevels() {
  std::vector<std::string> broken;
  broken.reserve(sim_test::kBrokenLevels.size());
  for (const sim_test::BrokenLevel& level : sim_test::kBrokenLevels) {
    broken.emplace_back(level.toml);
  }
  std::string late = Slurp("examples/vault.toml");
  const std::string window = R"("600ms", "2100ms")";
  const std::size_t at = late.find(window);
  EXPECT_NE(std::string::npos, at) << "examples/vault.toml no longer has the window " << window;
  if (at != std::string::npos) {
    late.replace(at, window.size(), R"("3s", "4s")");
  }
  return {{"broken.toml", {broken}}, {"late.toml", {{late}}}, {"chain-2000.toml", {{ChainLevel(2000)}, true}}};
}

// Every line the simulator gives on a level the documents name, whether the
// tree holds it or the tests make it, read once; empty for neither.
const std::vector<std::string>& LinesGivenOn(const std::string& name) {
  static std::map<std::string, std::vector<std::string>> given;
  static const std::map<std::string, MadeLevel> made = MadeLevels();
  const auto known = given.find(name);
  if (known != given.end()) {
    return known->second;
  }
  std::vector<std::string>& lines = given[name];
  const bool lintOnly = name.compare(0, kLintLevels.size(), kLintLevels) == 0;
  const bool force = name.compare(0, kForcedLevels.size(), kForcedLevels) == 0;
  const auto madeLevel = made.find(name);
  if (madeLevel != made.end()) {
    for (const std::string& toml : madeLevel->second.tomls) {
      const std::vector<std::string> output = OutputOf(name, toml, lintOnly || madeLevel->second.lintOnly, force);
      lines.insert(lines.end(), output.begin(), output.end());
    }
  } else if (fs::is_regular_file(kSource + "/" + name)) {
    lines = OutputOf(name, Slurp(name), lintOnly, force);
  }
  return lines;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

struct Snippet {
  std::string doc;
  int line = 0;  // of the opening fence
  std::string text;
};

std::ostream& operator<<(std::ostream& out, const Snippet& snippet) {
  return out << snippet.doc << ":" << snippet.line;
}

// The blocks of a document fenced as ```KIND, their lines joined.
std::vector<Snippet> SnippetsOf(const std::string& doc, const std::string& kind) {
  std::vector<Snippet> snippets;
  const std::string opening = "```" + kind;
  bool inside = false;
  int number = 0;
  for (const std::string& line : LinesOf(Slurp(doc))) {
    ++number;
    if (!inside && line == opening) {
      inside = true;
      snippets.push_back(Snippet{doc, number, ""});
    } else if (inside && line == "```") {
      inside = false;
    } else if (inside) {
      std::string& text = snippets.back().text;
      text += (text.empty() ? "" : "\n") + line;
    }
  }
  return snippets;
}

std::vector<Snippet> SnippetsIn(const std::vector<std::string>& docs, const std::string& kind) {
  std::vector<Snippet> snippets;
  for (const std::string& doc : docs) {
    const std::vector<Snippet> found = SnippetsOf(doc, kind);
    snippets.insert(snippets.end(), found.begin(), found.end());
  }
  return snippets;
}

std::vector<std::string> EveryDoc() {
  std::vector<std::string> docs = {"README.md"};
  for (const fs::directory_entry& entry : fs::directory_iterator(kSource + "/docs")) {
    if (entry.path().extension() == ".md") {
      docs.push_back("docs/" + entry.path().filename().string());
    }
  }
  std::sort(docs.begin() + 1, docs.end());
  return docs;
}

std::string NameOf(const ::testing::TestParamInfo<Snippet>& info) {
  std::string name = fs::path(info.param.doc).stem().string() + "_" + std::to_string(info.param.line);
  std::replace_if(
      name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
  return name;
}

class TomlSnippetTest : public ::testing::TestWithParam<Snippet> {};

TEST_P(TomlSnippetTest, IsInALevelTheTestsRun) {
  std::vector<std::string> levels = LevelsIn("examples/");
  for (const std::string& folder :
       {kLintLevels, kLintLevels + "clean/", std::string("tests/sim/levels/"), kForcedLevels}) {
    const std::vector<std::string> more = LevelsIn(folder);
    levels.insert(levels.end(), more.begin(), more.end());
  }
  const std::string& block = GetParam().text;
  EXPECT_TRUE(std::any_of(levels.begin(), levels.end(),
                          [&](const std::string& level) { return Slurp(level).find(block) != std::string::npos; }))
      << GetParam() << ": this toml snippet is in no level the tests run; copy it from one, or add it to one";
}

INSTANTIATE_TEST_SUITE_P(Docs, TomlSnippetTest, ::testing::ValuesIn(SnippetsIn(EveryDoc(), "toml")), NameOf);

class TextSnippetTest : public ::testing::TestWithParam<Snippet> {};

TEST_P(TextSnippetTest, IsWhatTheSimulatorGivesOnTheLevelItNames) {
  const std::vector<std::string> lines = LinesOf(GetParam().text);
  ASSERT_FALSE(lines.empty()) << GetParam() << ": an empty text block";
  // A line that names no file (a trace line, a summary) is of the level the
  // block names first.
  std::string blockLevel;
  for (const std::string& line : lines) {
    const std::string name = line.substr(0, line.find(':'));
    if (blockLevel.empty() && fs::path(name).extension() == ".toml" && !LinesGivenOn(name).empty()) {
      blockLevel = name;
    }
  }
  for (const std::string& line : lines) {
    if (line.empty()) {
      continue;
    }
    std::string name = line.substr(0, line.find(':'));
    if (fs::path(name).extension() != ".toml") {
      name = blockLevel;
    }
    ASSERT_FALSE(name.empty()) << GetParam() << ": this text block names no level of the tree, so nothing checks it";
    if (LinesGivenOn(name).empty()) {
      ADD_FAILURE() << GetParam() << ": " << name << " is no level of the tree nor one the tests make: " << line;
      continue;
    }
    EXPECT_TRUE(Contains(LinesGivenOn(name), line))
        << GetParam() << ": " << name << " does not give the line: " << line;
    if (name.compare(0, kLintLevels.size(), kLintLevels) == 0) {
      EXPECT_TRUE(Contains(sim_test::VerdictOf(name, Slurp(name)).lines, line))
          << GetParam() << ": " << name << " does not expect the line: " << line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Docs, TextSnippetTest,
                         ::testing::ValuesIn(SnippetsIn({"docs/levels.md", "docs/lint.md"}, "text")), NameOf);

}  // namespace
