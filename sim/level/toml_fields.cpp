/*
 * Turns the nodes of one parsed TOML table into typed values that keep their place in the file,
 * and reports what does not fit. A Fields is only a view: it holds references to the table and the
 * diagnostics, so both must outlive it. Each accessor looks up its key, then checks type and range
 * by itself or through ReadTime, ReadShare or ReadValue. An absent optional key and a bad value
 * both give an empty result, and only the bad one adds an error, so a caller that must tell them
 * apart asks Has. The accessors share no other state and may be called in any order; Allow is a
 * separate pass over the keys.
 */
#include "sim/level/toml_fields.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/ascii_case.h"
#include "sim/text/duration.h"
#include "sim/text/nearest.h"
#include "sim/text/share.h"

namespace sim {

namespace {

// The default covers TOML's date, time and date-time types, which no reader here accepts.
std::string TypeName(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::table:
      return "a table";
    case toml::node_type::array:
      return "an array";
    case toml::node_type::string:
      return "a text";
    case toml::node_type::integer:
      return "an integer";
    case toml::node_type::floating_point:
      return "a float";
    case toml::node_type::boolean:
      return "true or false";
    default:
      return "a date or time of day";
  }
}

// TOML integers have 64 bits, so this test must come before a cast to 32: 2147483647 fits,
// 2147483648 does not and would change its value in the cast.
bool FitsInt32(std::int64_t value) {
  return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

constexpr const char kTimeForms[] = "write e.g. \"250ms\", \"1.5s\", \"2min\" or a whole number of ms";

// An integer is taken as ms as it stands, and a text goes through ParseDuration. The place
// returned is that of the value, not of the key.
std::optional<Located<std::int64_t>> ReadTime(const toml::node& node, const std::string& key,
                                              Diagnostics& diagnostics) {
  const SourcePos pos = PosOf(node.source());
  if (const auto* integer = node.as_integer()) {
    // Both ends are allowed: 0 and 2147483647 ms (just under 25 days) pass, -1 and 2147483648 are
    // reported.
    if (integer->get() < 0 || integer->get() > std::numeric_limits<std::int32_t>::max()) {
      diagnostics.Error(pos,
                        "\"" + key + "\" is not a time of 0 or more that the engine's clock can reach; " + kTimeForms);
      return std::nullopt;
    }
    return Located<std::int64_t>{integer->get(), pos};
  }
  if (const auto* text = node.as_string()) {
    if (const auto ms = ParseDuration(text->get())) {
      return Located<std::int64_t>{*ms, pos};
    }
    diagnostics.Error(pos, "\"" + key + "\" is not a time: \"" + text->get() + "\"; " + kTimeForms);
    return std::nullopt;
  }
  // A float such as 1.5 ends here too: a bare number carries no unit, and only whole ms are taken
  // without one.
  diagnostics.Error(pos, "\"" + key + "\" must be a time, not " + TypeName(node) + "; " + kTimeForms);
  return std::nullopt;
}

constexpr const char kShareForms[] = "write a percentage, \"40%\", a fraction, 0.4, or a range, [\"37%\", \"43%\"]";

// One share of a "rate": a text of a percentage (or a fraction), or a number
// from 0 to 1.
std::optional<std::int32_t> ReadShare(const toml::node& node, const std::string& key, Diagnostics& diagnostics) {
  const SourcePos pos = PosOf(node.source());
  if (const auto* text = node.as_string()) {
    if (const auto share = ParseShare(text->get())) {
      return share;
    }
    diagnostics.Error(pos, "\"" + key + "\" is not a share from 0% to 100%: \"" + text->get() + "\"; " + kShareForms);
    return std::nullopt;
  }
  // At most one of the two pointers is set. A whole number is read on the same scale as a float,
  // so 1 means 1.0, the whole, and not 1%.
  const auto* integer = node.as_integer();
  const auto* real = node.as_floating_point();
  if (integer != nullptr || real != nullptr) {
    const double fraction = integer != nullptr ? static_cast<double>(integer->get()) : real->get();
    if (const auto share = ShareOfFraction(fraction)) {
      return share;
    }
    diagnostics.Error(pos, "\"" + key +
                               "\" as a number is a fraction from 0 to 1; write 0.4 for 40%, or the percentage in "
                               "quotes, \"40%\"");
    return std::nullopt;
  }
  diagnostics.Error(pos, "\"" + key + "\" must be a share, not " + TypeName(node) + "; " + kShareForms);
  return std::nullopt;
}

// Words designers use for a level's keys, and the key each stands for.
const std::pair<const char*, const char*> kKeyWords[] = {
    {"dest", "to"},      {"destination", "to"},   {"target", "to"},  {"source", "from"}, {"src", "from"},
    {"origin", "from"},  {"time", "at"},          {"when", "at"},    {"type", "flavor"}, {"kind", "flavor"},
    {"comment", "note"}, {"description", "note"}, {"params", "note"}};

// The known key a designer most likely meant by an unknown one: one spelt
// nearly alike, one that the name ends or begins with ("designnote"), or one
// of the words for it ("dest"); "" when none.
std::string NearestKey(const std::string& name, const std::vector<std::string>& known) {
  // The tries go from spelling to meaning and the first hit wins, so the word list is reached only
  // when neither a near spelling nor a shared beginning or end gave a key.
  if (std::string nearest = Nearest(name, known); !nearest.empty()) {
    return nearest;
  }
  const auto isKnown = [&](const std::string& key) {
    return std::find(known.begin(), known.end(), key) != known.end();
  };
  // Lower case lets "DesignNote" match "note". Only the name is lowered, so the known keys and the
  // words in the list must be in lower case themselves to match.
  std::string lower;
  for (const char c : name) {
    lower += static_cast<char>(AsciiLower(static_cast<unsigned char>(c)));
  }
  std::string within;
  for (const std::string& key : known) {
    constexpr std::size_t kShortest = 4;  // "at" or "to" inside a word is chance
    // The size test must come first: for a key longer than the name the unsigned subtraction would
    // wrap around and compare would throw. For "designnote" (10 letters) and "note" (4) it
    // compares the 4 letters from index 6.
    const bool ends = lower.size() > key.size() && lower.compare(lower.size() - key.size(), key.size(), key) == 0;
    const bool begins = lower.size() > key.size() && lower.compare(0, key.size(), key) == 0;
    // The longest match wins, and the first of equal length stays. If Nearest finds nothing for
    // "questuntil" among the level's keys, "until" and "quest" both match with 5 letters, and
    // "until" is kept because it is listed earlier.
    if (key.size() >= kShortest && (ends || begins) && key.size() > within.size()) {
      within = key;
    }
  }
  if (!within.empty()) {
    return within;
  }
  // The list serves every table, so a word counts only if its key is known in this one: "kind"
  // suggests "flavor" where that key is allowed and nothing elsewhere.
  for (const auto& [word, key] : kKeyWords) {
    if (lower == word && isKnown(key)) {
      return key;
    }
  }
  return "";
}

}  // namespace

// Keeps only where the region begins; the library counts lines and columns from 1.
SourcePos PosOf(const toml::source_region& region) {
  return SourcePos{static_cast<std::int32_t>(region.begin.line), static_cast<std::int32_t>(region.begin.column)};
}

Fields::Fields(const toml::table& table, std::string what, Diagnostics& diagnostics)
    : table(table), what(std::move(what)), diagnostics(diagnostics) {}

// The list is built at the first call and lives until the program ends, so the reference stays
// valid. Allow recognises misplaced level keys by it, so a level key left out here would be
// reported below a [[...]] as merely unknown.
const std::vector<std::string>& LevelKeys() {
  static const std::vector<std::string> keys{"seed", "until", "metaproperties", "quest"};
  return keys;
}

// Reports each unknown key once and removes nothing, so the accessors work the same whether or not
// this has run.
void Fields::Allow(const std::vector<std::string>& known) {
  for (const auto& [key, node] : table) {
    const std::string name(key.str());
    bool isKnown = false;
    for (const std::string& candidate : known) {
      isKnown = isKnown || candidate == name;
    }
    // TOML gives every key after a header to that table, so a "seed" written below [[object]]
    // arrives as a key of the object and needs moving, not respelling. The comparison is by text:
    // the Fields of the level itself must be named kTheLevel. A key that this table knows too is
    // not reported.
    if (!isKnown && what != kTheLevel && std::find(LevelKeys().begin(), LevelKeys().end(), name) != LevelKeys().end()) {
      diagnostics.Error(PosOf(key.source()), "\"" + name + "\" is a key of the level, but written below " + what +
                                                 " it belongs to that table; move it above the first [[...]]");
    } else if (!isKnown) {
      const std::string nearest = NearestKey(name, known);
      diagnostics.Error(PosOf(key.source()),
                        "unknown key \"" + name + "\" in " + what +
                            (nearest.empty() ? "; remove it" : "; did you mean \"" + nearest + "\"?"));
    }
  }
}

// Node hands out the value, whose place is behind the '='. The key's own place is kept in the
// table's entry, so the entries are searched for it.
SourcePos Fields::KeyPos(const std::string& key) const {
  for (const auto& [name, node] : table) {
    if (name.str() == key) {
      return PosOf(name.source());
    }
  }
  return Pos();
}

void Fields::WrongType(const std::string& key, const toml::node& node, const std::string& wanted) {
  diagnostics.Error(PosOf(node.source()), "\"" + key + "\" must be " + wanted + ", not " + TypeName(node));
}

std::optional<Located<std::string>> Fields::Text(const std::string& key, bool required) {
  const toml::node* node = Node(key);
  if (node == nullptr) {
    // With no value to point at, the error goes to the place of the table.
    if (required) {
      diagnostics.Error(Pos(), what + " needs a \"" + key + "\"");
    }
    return std::nullopt;
  }
  if (const auto* text = node->as_string()) {
    return Located<std::string>{text->get(), PosOf(node->source())};
  }
  WrongType(key, *node, "a text in quotes");
  return std::nullopt;
}

// Only a bare true or false counts; 1 and "true" in quotes are reported.
std::optional<Located<bool>> Fields::Bool(const std::string& key) {
  const toml::node* node = Node(key);
  if (node == nullptr) {
    return std::nullopt;
  }
  if (const auto* flag = node->as_boolean()) {
    return Located<bool>{flag->get(), PosOf(node->source())};
  }
  WrongType(key, *node, "true or false");
  return std::nullopt;
}

std::optional<Located<std::int32_t>> Fields::Int32(const std::string& key) {
  const toml::node* node = Node(key);
  if (node == nullptr) {
    return std::nullopt;
  }
  // An integer out of range falls through to the same error as a wrong type, which is why that
  // message names the limits. The null test must stay in front of get().
  if (const auto* integer = node->as_integer(); integer != nullptr && FitsInt32(integer->get())) {
    return Located<std::int32_t>{static_cast<std::int32_t>(integer->get()), PosOf(node->source())};
  }
  WrongType(key, *node, "an integer from -2147483648 to 2147483647");
  return std::nullopt;
}

std::optional<Located<std::int64_t>> Fields::Time(const std::string& key, bool required) {
  const toml::node* node = Node(key);
  if (node == nullptr) {
    if (required) {
      diagnostics.Error(Pos(), what + " needs a time \"" + key + "\"");
    }
    return std::nullopt;
  }
  return ReadTime(*node, key, diagnostics);
}

std::optional<TimeWindow> Fields::Window(const std::string& key) {
  const toml::node* node = Node(key);
  if (node == nullptr) {
    return std::nullopt;
  }
  const auto* pair = node->as_array();
  // The size test also guards the reads below: get(0) and get(1) are dereferenced unchecked, which
  // needs both elements to exist.
  if (pair == nullptr || pair->size() != 2) {
    diagnostics.Error(PosOf(node->source()), "\"" + key + "\" must be a pair of times, e.g. [\"600ms\", \"2100ms\"]");
    return std::nullopt;
  }
  // Both ends are read before either is tested, so a pair with two bad times gives two errors at
  // once.
  const auto from = ReadTime(*pair->get(0), key, diagnostics);
  const auto to = ReadTime(*pair->get(1), key, diagnostics);
  if (!from || !to) {
    return std::nullopt;
  }
  // The ends are compared in ms, whatever units they were written in: ["1s", "900ms"] is refused
  // because 1000 > 900. Equal ends are allowed.
  if (from->value > to->value) {
    diagnostics.Error(PosOf(node->source()), "\"" + key + "\" ends before it starts; write the earlier time first");
    return std::nullopt;
  }
  return TimeWindow{from->value, to->value};
}

std::optional<CountRange> Fields::Count(const std::string& key) {
  const toml::node* node = Node(key);
  if (node == nullptr) {
    return std::nullopt;
  }
  // Reports nothing itself, so that a value which is no count can still be tried as a range. Null,
  // another type and a negative number all give nothing.
  const auto countOf = [](const toml::node* value) -> std::optional<std::int64_t> {
    const auto* integer = value != nullptr ? value->as_integer() : nullptr;
    return integer != nullptr && integer->get() >= 0 ? std::optional(integer->get()) : std::nullopt;
  };
  // A single count becomes a range with equal ends: 10 is stored as 10 to 10.
  if (const auto one = countOf(node)) {
    return CountRange{*one, *one};
  }
  const auto* pair = node->as_array();
  // A value that is no array, an array of another length and a bad element all leave an end empty,
  // so one error below covers -1, [1] and [1, "x"] alike.
  const auto least = pair != nullptr && pair->size() == 2 ? countOf(pair->get(0)) : std::nullopt;
  const auto most = pair != nullptr && pair->size() == 2 ? countOf(pair->get(1)) : std::nullopt;
  if (!least || !most) {
    diagnostics.Error(PosOf(node->source()), "\"" + key +
                                                 "\" must be a whole number of 0 or more, or a range of them, e.g. " +
                                                 key + " = 10 or " + key + " = [1, 3]");
    return std::nullopt;
  }
  if (*least > *most) {
    diagnostics.Error(PosOf(node->source()),
                      "\"" + key + "\" ends below where it starts; write the smaller count first");
    return std::nullopt;
  }
  return CountRange{*least, *most};
}

std::optional<ShareRange> Fields::Share(const std::string& key) {
  const toml::node* node = Node(key);
  if (node == nullptr) {
    return std::nullopt;
  }
  const auto* pair = node->as_array();
  if (pair == nullptr) {
    const auto share = ReadShare(*node, key, diagnostics);
    // The last member marks a share written alone: "40%" and ["40%", "40%"] have the same bounds
    // but differ in it.
    return share ? std::optional(ShareRange{*share, *share, true}) : std::nullopt;
  }
  if (pair->size() != 2) {
    diagnostics.Error(PosOf(node->source()), "\"" + key + "\" must be one share or a pair of them; " + kShareForms);
    return std::nullopt;
  }
  // As in Window, both ends are read first so that each bad one is reported.
  const auto least = ReadShare(*pair->get(0), key, diagnostics);
  const auto most = ReadShare(*pair->get(1), key, diagnostics);
  if (!least || !most) {
    return std::nullopt;
  }
  if (*least > *most) {
    diagnostics.Error(PosOf(node->source()),
                      "\"" + key + "\" ends below where it starts; write the smaller share first");
    return std::nullopt;
  }
  return ShareRange{*least, *most, false};
}

// The type written decides the type carried: 5 becomes a 32-bit integer and 5.0 a float, with no
// conversion between them.
std::optional<Located<memory_engine::Value>> ReadValue(const toml::node& node, const std::string& key,
                                                       Diagnostics& diagnostics) {
  const SourcePos pos = PosOf(node.source());
  if (const auto* integer = node.as_integer()) {
    if (FitsInt32(integer->get())) {
      return Located<memory_engine::Value>{static_cast<std::int32_t>(integer->get()), pos};
    }
    diagnostics.Error(pos, "\"" + key + "\" is beyond the 32-bit integers the engine carries");
    return std::nullopt;
  }
  if (const auto* real = node.as_floating_point()) {
    // TOML floats are doubles; the value is rounded to the nearest float, so 0.1 is no longer
    // equal to the double 0.1.
    return Located<memory_engine::Value>{static_cast<float>(real->get()), pos};
  }
  if (const auto* text = node.as_string()) {
    return Located<memory_engine::Value>{text->get(), pos};
  }
  diagnostics.Error(pos, "\"" + key + "\" must be an integer, a float or a text, not " + TypeName(node));
  return std::nullopt;
}

std::optional<Located<memory_engine::Value>> Fields::Value(const std::string& key) {
  const toml::node* node = Node(key);
  return node != nullptr ? ReadValue(*node, key, diagnostics) : std::nullopt;
}

// A lone text is a list of one. An absent key and an empty array both give an empty list.
std::vector<Located<std::string>> Fields::TextList(const std::string& key) {
  std::vector<Located<std::string>> texts;
  const toml::node* node = Node(key);
  if (node == nullptr) {
    return texts;
  }
  if (const auto* text = node->as_string()) {
    texts.push_back(Located<std::string>{text->get(), PosOf(node->source())});
    return texts;
  }
  const auto* list = node->as_array();
  if (list == nullptr) {
    WrongType(key, *node, "a text or a list of texts");
    return texts;
  }
  for (const toml::node& element : *list) {
    if (const auto* text = element.as_string()) {
      texts.push_back(Located<std::string>{text->get(), PosOf(element.source())});
    } else {
      // A bad element is reported at its own place and left out while the rest are kept, so the
      // list can be shorter than the one written.
      WrongType(key, element, "a list of texts");
    }
  }
  return texts;
}

// Points into the parsed document rather than to a copy, so it is valid only as long as that
// document is. Null means absent or of the wrong type.
const toml::table* Fields::Table(const std::string& key) {
  const toml::node* node = Node(key);
  if (node == nullptr) {
    return nullptr;
  }
  if (const auto* sub = node->as_table()) {
    return sub;
  }
  WrongType(key, *node, "a table, e.g. { name = 1 }");
  return nullptr;
}

// Bad entries are left out and the good ones kept. The library's table is sorted by key, so the
// variables come in that order and not as written.
std::vector<QuestVarDecl> ReadQuestVars(const toml::table& table, Diagnostics& diagnostics) {
  std::vector<QuestVarDecl> vars;
  for (const auto& [key, node] : table) {
    const std::string name(key.str());
    // ReadValue has already reported what it refuses, such as true or an integer beyond 32 bits. A
    // float or a text passes it and is reported below, so each bad variable gets one error.
    const auto value = ReadValue(node, name, diagnostics);
    if (!value) {
      continue;
    }
    if (const auto* integer = std::get_if<std::int32_t>(&value->value)) {
      vars.push_back(QuestVarDecl{{name, PosOf(key.source())}, {*integer, value->pos}});
    } else {
      diagnostics.Error(value->pos, "quest variable \"" + name + "\" must be an integer");
    }
  }
  return vars;
}

}  // namespace sim
