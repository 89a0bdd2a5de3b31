// The level's names: one order, letter case aside, that agrees with the
// engine's comparison, and one index that the reader's checks, the lint
// and the world builder look names up in.
#include "sim/level/level_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ascii_case.h"
#include "sim/catalog/script_catalog.h"
#include "sim/level/level_reader.h"

namespace {

// Checks the comparison that orders names and the index of names built on it. NameLess is held
// against CompareNoCase pair by pair, and NameMap is then searched in another letter case. The
// index is tested twice: once as the reader builds it from a TOML text, for kinds, places, numbers
// and links, and once over a Level filled in by hand, for the rules on which definition keeps a
// name.
TEST(NameLessTest, OrdersAsTheEnginesComparisonDoes) {
  using namespace std::string_literals;
  // The entries sit where two comparisons could part: "_" and "[" lie between the capitals and the
  // small letters, so folding to the other case would move them, and bytes above 0x7F depend on
  // whether char is signed. The s suffix keeps the zero bytes; as CompareNoCase gets a bare
  // pointer, it sees only "a" in those three, and NameLess must treat them as equal too.
  const std::vector<std::string> texts = {"",       "a",     "A",     "ab",   "aB",   "b",         "Lever",
                                          "lever2", "LEVER", "_",     "[",    "Z",    "z",         "\xC3\xA9",
                                          "\xC3",   "a\0b"s, "a\0c"s, "a\0"s, "\x7F", "VaultDoor", "vaultdoors"};
  const sim::NameLess less;
  for (const std::string& a : texts) {
    for (const std::string& b : texts) {
      EXPECT_EQ(CompareNoCase(a.c_str(), b.c_str()) < 0, less(a, b)) << '"' << a << "\" against \"" << b << '"';
    }
  }
}

TEST(NameLessTest, FindsANameWithoutBuildingAString) {
  sim::NameMap<int> map = {{"VaultDoor", 1}};
  EXPECT_EQ(1, map.find(std::string_view("vaultDOOR"))->second);
  EXPECT_EQ(map.end(), map.find(std::string_view("VaultDoo")));
}

// Uses EXPECT because ASSERT returns without a value and cannot stand in a function that returns
// one. After a failure the caller gets an empty Level, whose names the calling test checks for
// null before use.
sim::Level Read(const std::string& toml) {
  sim::Diagnostics diagnostics("level.toml");
  auto level = sim::ReadLevel("level.toml", toml, sim::ScriptNames(), diagnostics);
  EXPECT_TRUE(level.has_value()) << (diagnostics.All().empty() ? "" : sim::Format(diagnostics.All().front()));
  return level.value_or(sim::Level{});
}

TEST(LevelNamesTest, EachNameHasItsKindItsFirstPlaceAndItsLinks) {
  const sim::Level level = Read(R"(metaproperties = ["Glow"]
[[archetype]]
name = "Doors"
[[object]]
name = "Lever"
archetype = "Levers"
metaproperties = ["glow", "Sticky"]
[[object]]
name = "VaultDoor"
archetype = "doors"
[[link]]
flavor = "ControlDevice"
from = "lever"
to = "VAULTDOOR"
[[link]]
flavor = "ControlDevice"
from = "Lever"
to = "Doors"
)");
  ASSERT_NE(nullptr, level.names);
  const sim::LevelNames& names = *level.names;
  struct Expected {
    const char* asked;
    const char* written;
    sim::NameKind kind;
    std::int32_t line;
    std::size_t number;
    std::vector<std::size_t> linksFrom;
    std::vector<std::size_t> linksTo;
  };
  const std::vector<Expected> expected = {
      {"doors", "Doors", sim::NameKind::Archetype, 3, 0, {}, {1}},
      {"GLOW", "Glow", sim::NameKind::Metaproperty, 1, 1, {}, {}},
      {"LEVER", "Lever", sim::NameKind::Object, 5, 2, {0, 1}, {}},
      {"vaultdoor", "VaultDoor", sim::NameKind::Object, 9, 3, {}, {0}},
      {"levers", "Levers", sim::NameKind::Archetype, 6, 4, {}, {}},
      {"sticky", "Sticky", sim::NameKind::Metaproperty, 7, 5, {}, {}},
  };
  ASSERT_EQ(expected.size(), names.All().size());
  for (const Expected& name : expected) {
    SCOPED_TRACE(name.asked);
    const sim::LevelName* found = names.Find(name.asked);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(name.written, names.All().find(name.asked)->first);
    EXPECT_EQ(name.kind, found->kind);
    EXPECT_EQ(name.line, found->pos.line);
    EXPECT_EQ(name.number, found->number);
    EXPECT_EQ(name.linksFrom, found->linksFrom);
    EXPECT_EQ(name.linksTo, found->linksTo);
  }
  EXPECT_EQ(nullptr, names.Find("Player"));
  // The level is passed in, and the pointer returned lies inside that very level.
  EXPECT_EQ(&level.objects[1], names.Object(level, "vaultDoor"));
  EXPECT_EQ(nullptr, names.Object(level, "Doors"));
  EXPECT_EQ(&level.archetypes[0], names.Archetype(level, "DOORS"));
  EXPECT_EQ(nullptr, names.Archetype(level, "Levers"));  // mentioned, never declared
  EXPECT_TRUE(names.Clashes().empty());
}

// The first definition keeps the name; later ones, and mentions of another
// kind, are clashes, in the order the reader reports them.
TEST(LevelNamesTest, AFirstDefinitionKeepsItsNameAndEveryLaterOneClashes) {
  sim::Level level;
  level.metaproperties = {sim::MetapropertyDecl{{"Bell", {1, 1}}, {}, {1, 1}}};
  level.archetypes = {sim::ArchetypeDecl{{"Bell", {2, 1}}, {}, {}, {}, {}}};
  level.objects.resize(2);
  level.objects[0].name = {"bell", {3, 1}};
  level.objects[0].metaproperties = {{"Lamp", {3, 9}}};
  level.objects[1].name = {"Lamp", {4, 1}};
  const sim::LevelNames names(level);
  ASSERT_EQ(3U, names.Clashes().size());
  const struct {
    const char* name;
    sim::NameKind kind;
    bool defined;
    sim::NameKind firstKind;
    std::int32_t firstLine;
  } expected[] = {
      {"Bell", sim::NameKind::Metaproperty, true, sim::NameKind::Archetype, 2},
      {"bell", sim::NameKind::Object, true, sim::NameKind::Archetype, 2},
      {"Lamp", sim::NameKind::Metaproperty, false, sim::NameKind::Object, 4},
  };
  for (std::size_t at = 0; at < names.Clashes().size(); ++at) {
    const sim::NameClash& clash = names.Clashes()[at];
    SCOPED_TRACE(at);
    EXPECT_EQ(expected[at].name, clash.name.value);
    EXPECT_EQ(expected[at].kind, clash.kind);
    EXPECT_EQ(expected[at].defined, clash.defined);
    EXPECT_EQ(expected[at].firstKind, clash.firstKind);
    EXPECT_EQ(expected[at].firstLine, clash.firstPos.line);
  }
  EXPECT_EQ(sim::NameKind::Archetype, names.Find("BELL")->kind);
}

}  // namespace
