// The --json lines of every example level against their description in
// sim/report/trace_lines.json, which the page and other readers rely on: each
// line's fields in order, of their types, and no kind the description lacks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "sim/level/event_kinds.h"
#include "sim/report/json_lines.h"
#include "tests/sim/run_support.h"

namespace {

using nlohmann::ordered_json;

// Holds the JSON lines of a run against the contract, a JSON file that lists fields and their
// types. Misfit compares one line with it and returns the first difference as text, using OfType
// for the values. One test feeds it the lines from running each example level, another compares
// the contract's kinds with those the trace can write, and the last gives Misfit faulty lines to
// show that it notices them. The source directory is compiled in, so the working directory does
// not matter.
const std::string kSource = TOLVANE_SOURCE_DIR;

// An ordered_json keeps keys in the order of the file, which Misfit needs; the library's default
// type would sort them by name. A file that cannot be opened ends in a parse exception.
ordered_json Contract() {
  std::ifstream in(kSource + "/sim/report/trace_lines.json");
  return ordered_json::parse(in);
}

bool OfType(const ordered_json& value, const std::string& type) {
  if (type == "integer") {
    return value.is_number_integer();
  }
  if (type == "boolean") {
    return value.is_boolean();
  }
  if (type == "text") {
    return value.is_string();
  }
  if (type == "value") {
    return value.is_null() || value.is_number() || value.is_string() ||
           (value.is_array() && value.size() == 3 && value[0].is_number());
  }
  if (type == "window") {
    return value.is_null() ||
           (value.is_array() && value.size() == 2 && value[0].is_number_integer() && value[1].is_number_integer());
  }
  // A type name not listed above matches no value, so a misspelt type in the contract shows up as
  // a misfit.
  return false;
}

// What is wrong with one line; "" when it fits the contract.
std::string Misfit(const ordered_json& contract, const ordered_json& line) {
  const auto kind = line.find("kind");
  // The kind is looked up before anything else, because the fields to expect depend on it and
  // indexing a constant object by a missing key is not allowed.
  if (kind == line.end() || !kind->is_string() || !contract["kinds"].contains(kind->get<std::string>())) {
    return "a line of a kind the contract does not describe";
  }
  // The line's keys must follow the contract's, skipping the kind's own
  // fields that do not apply.
  std::vector<std::pair<std::string, std::string>> expected;
  // Only the kind's own fields go in here, so those under "first" and "last" have to be on each
  // line.
  std::set<std::string> optional;
  for (const auto& [field, type] : contract["first"].items()) {
    expected.emplace_back(field, type);
  }
  for (const auto& [field, type] : contract["kinds"][kind->get<std::string>()].items()) {
    expected.emplace_back(field, type);
    optional.insert(field);
  }
  for (const auto& [field, type] : contract["last"].items()) {
    expected.emplace_back(field, type);
  }
  std::size_t next = 0;
  for (const auto& [field, value] : line.items()) {
    // Skipped fields are not returned to. With "link" after "text", "link" is passed over to reach
    // "text", and when it then turns up nothing is left to match it.
    while (next < expected.size() && expected[next].first != field && optional.count(expected[next].first) != 0) {
      ++next;
    }
    if (next == expected.size() || expected[next].first != field) {
      return "field \"" + field + "\" is not where the contract has it";
    }
    if (!OfType(value, expected[next].second)) {
      return "field \"" + field + "\" is not of type " + expected[next].second;
    }
    ++next;
  }
  // What remains after the line's last field may only be optional; a line that stops at "link" is
  // reported for its missing "text".
  for (; next < expected.size(); ++next) {
    if (optional.count(expected[next].first) == 0) {
      return "field \"" + expected[next].first + "\" is missing";
    }
  }
  return "";
}

TEST(TraceLinesTest, EveryLineOfEveryExampleFitsTheContract) {
  const ordered_json contract = Contract();
  std::set<std::string> seen;
  // Each entry directly in the examples folder has to read as a level, so a file of another sort
  // there fails the test.
  for (const auto& entry : std::filesystem::directory_iterator(kSource + "/examples")) {
    sim::Diagnostics diagnostics(entry.path().string());
    const auto level = sim::ReadLevelFile(entry.path().string(), sim::ScriptNames(), diagnostics);
    ASSERT_TRUE(level.has_value()) << entry.path();
    const sim::RunResult result = sim::RunLevel(*level, &ScriptModuleInit, {});
    for (const std::string& text : sim::JsonLines(entry.path().string(), result)) {
      const ordered_json line = ordered_json::parse(text);
      EXPECT_EQ("", Misfit(contract, line)) << entry.path() << ": " << text;
      seen.insert(line["kind"].get<std::string>());
    }
  }
  // The examples show most kinds; those they miss are still described.
  EXPECT_GE(seen.size(), 10U);
}

TEST(TraceLinesTest, TheContractDescribesEveryKindTheTraceWrites) {
  const ordered_json contract = Contract();
  std::vector<std::string> kinds = sim::event_kind::EffectKinds();
  kinds.insert(kinds.end(), {sim::event_kind::kStep, sim::event_kind::kProblem, sim::event_kind::kMessage,
                             sim::event_kind::kDebug, "expect", "pending_timer", "result"});
  for (const std::string& kind : kinds) {
    EXPECT_TRUE(contract["kinds"].contains(kind)) << kind;
  }
  // With each listed kind found above, equal sizes mean that the contract also describes no kind
  // beyond the list.
  EXPECT_EQ(kinds.size(), contract["kinds"].size());
}

// The check itself: lines out of order, of a wrong type or unknown are caught.
TEST(TraceLinesTest, AMisfitLineIsNamed) {
  const ordered_json contract = Contract();
  const std::string head = R"({"t":0,"depth":0,"kind":"link_created","from":"A","from_id":1,"to":"B","to_id":2,)";
  struct Case {
    std::string line;
    std::string misfit;
  };
  // An empty misfit means that the line fits, with "link" present or left out. In the last case
  // "depth" is absent too, but the unknown kind is reported first.
  const std::vector<Case> cases = {
      {head + R"("name":"ControlDevice","data":null,"link":3,"text":"+ link"})", ""},
      {head + R"("name":"ControlDevice","data":null,"text":"+ link"})", ""},
      {head + R"("name":"ControlDevice","data":null,"text":"+ link","link":3})",
       R"(field "link" is not where the contract has it)"},
      {head + R"("name":"ControlDevice","data":null,"link":"3","text":"+ link"})",
       R"(field "link" is not of type integer)"},
      {head + R"("name":"ControlDevice","data":null,"link":3})", R"(field "text" is missing)"},
      {head + R"("data":null,"name":"ControlDevice","text":""})", R"(field "data" is not where the contract has it)"},
      {R"({"t":0,"kind":"teleport"})", "a line of a kind the contract does not describe"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.misfit, Misfit(contract, ordered_json::parse(c.line))) << c.line;
  }
}

}  // namespace
