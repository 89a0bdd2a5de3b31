// Typed reading of one TOML table of a level file. Each accessor reports a
// value of the wrong type (or a missing required key) at its place, naming
// the key, and answers nothing for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/level/level.h"
#include "sim/level/toml_library.h"
#include "sim/text/diagnostics.h"

namespace sim {

SourcePos PosOf(const toml::source_region& region);

// The name of the level's own table, in messages.
inline constexpr const char* kTheLevel = "the level";
// The keys of the level itself, which go above its first table.
const std::vector<std::string>& LevelKeys();

class Fields {
public:
  // `what` names the table in messages, e.g. "[[object]]".
  Fields(const toml::table& table, std::string what, Diagnostics& diagnostics);

  // Reports every key that is not in `known`, with the nearest known key.
  void Allow(const std::vector<std::string>& known);

  bool Has(const std::string& key) const { return table.contains(key); }
  SourcePos Pos() const { return PosOf(table.source()); }
  // Where the key is written (the table's place when it is absent).
  SourcePos KeyPos(const std::string& key) const;
  const std::string& What() const { return what; }

  std::optional<Located<std::string>> Text(const std::string& key, bool required = false);
  std::optional<Located<bool>> Bool(const std::string& key);
  std::optional<Located<std::int32_t>> Int32(const std::string& key);
  // A time: "250ms", "1.5s", "2min" or an integer of ms.
  std::optional<Located<std::int64_t>> Time(const std::string& key, bool required = false);
  // ["from", "to"], both times, from <= to.
  std::optional<TimeWindow> Window(const std::string& key);
  // A count of 0 or more, or a range of counts [least, most].
  std::optional<CountRange> Count(const std::string& key);
  // A share of runs, "40%" or 0.4, or a range of them ["37%", "43%"].
  std::optional<ShareRange> Share(const std::string& key);
  // An integer (32-bit), a float or a text.
  std::optional<Located<memory_engine::Value>> Value(const std::string& key);
  // A text or an array of texts.
  std::vector<Located<std::string>> TextList(const std::string& key);
  // A sub-table, e.g. an inline table of quest variables.
  const toml::table* Table(const std::string& key);

private:
  const toml::node* Node(const std::string& key) const { return table.get(key); }
  void WrongType(const std::string& key, const toml::node& node, const std::string& wanted);

  const toml::table& table;
  std::string what;
  Diagnostics& diagnostics;
};

// Reads a node as a value a script can receive: an integer (32-bit), a float
// or a text; reports anything else at its place.
std::optional<Located<memory_engine::Value>> ReadValue(const toml::node& node, const std::string& key,
                                                       Diagnostics& diagnostics);

// Reads a table of quest variables, each an integer.
std::vector<QuestVarDecl> ReadQuestVars(const toml::table& table, Diagnostics& diagnostics);

}  // namespace sim
