/*
 * Turns the text of a level file into a checked Level, or reports why it cannot. ReadLevel runs
 * the stages in order: a scan of the raw text, the TOML parse, the Reader, the index of names, the
 * check of references and the inheritance. The Reader walks the tables and appends what it could
 * read to the level, leaving out declarations that lack a required key. A failed scan or parse
 * ends the work at once; after that the stages share one Diagnostics and go on past mistakes, so
 * one run can report many.
 */
#include "sim/level/level_reader.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "sim/level/door_states.h"
#include "sim/level/expect_kinds.h"
#include "sim/level/inheritance.h"
#include "sim/level/level_names.h"
#include "sim/level/level_references.h"
#include "sim/level/step_kinds.h"
#include "sim/level/toml_errors.h"
#include "sim/level/toml_fields.h"
#include "sim/text/nearest.h"
#include "sim/text/source_position.h"
#include "sim/text/toml_prescan.h"

namespace sim {

namespace {

// The first key of the table that is one of the choices, and whether a
// second one is there too.
template <class Kind>
std::vector<const Kind*> Present(const Fields& fields, const std::vector<Kind>& choices) {
  // The pointers go into `choices`, in its order rather than the file's. A Step keeps such a
  // pointer, so the list has to outlive the level.
  std::vector<const Kind*> present;
  for (const Kind& choice : choices) {
    if (fields.Has(choice.name)) {
      present.push_back(&choice);
    }
  }
  return present;
}

template <class Kind>
std::string ChoiceList(const std::vector<Kind>& choices) {
  std::string list;
  for (const Kind& choice : choices) {
    list += (list.empty() ? "" : ", ") + std::string(choice.name);
  }
  return list;
}

// Every action and companion key, for suggestions when no action is known.
template <class Kind>
std::vector<std::string> AllKeys(const std::vector<Kind>& choices, std::vector<std::string> keys) {
  for (const Kind& choice : choices) {
    keys.emplace_back(choice.name);
    keys.insert(keys.end(), choice.companions.begin(), choice.companions.end());
  }
  return keys;
}

// The one kind of a step or expectation; reports none or several.
template <class Kind>
const Kind* OneOf(Fields& fields, const std::vector<Kind>& choices, const char* noun, Diagnostics& diagnostics) {
  const auto present = Present(fields, choices);
  if (present.empty()) {
    diagnostics.Error(fields.Pos(),
                      "this " + std::string(noun) + " has nothing to do; give it one of: " + ChoiceList(choices));
    return nullptr;
  }
  if (present.size() > 1) {
    diagnostics.Error(fields.KeyPos(present[1]->name), "this " + std::string(noun) + " has two actions, \"" +
                                                           present[0]->name + "\" and \"" + present[1]->name +
                                                           "\"; split it into two " + noun + "s");
    return nullptr;
  }
  return present[0];
}

class Reader {
public:
  Reader(Diagnostics& diagnostics, Level& level) : diagnostics(diagnostics), level(level) {}

  void Read(const toml::table& root) {
    Fields top(root, kTheLevel, diagnostics);
    std::vector<std::string> keys = LevelKeys();
    keys.insert(keys.end(), {"metaproperty", "archetype", "object", "link", "step", "expect"});
    top.Allow(keys);
    if (const auto seed = top.Int32("seed")) {
      // A seed is read signed and kept as the same 32 bits: -1 becomes 4294967295.
      level.seed = static_cast<std::uint32_t>(seed->value);
    }
    if (const auto until = top.Time("until")) {
      level.until = until->value;
    }
    // These come before the [[metaproperty]] tables in the vector, so when a name is in both, the
    // one in this list is the first definition and the table is the clash.
    for (auto& name : top.TextList("metaproperties")) {
      level.metaproperties.push_back(MetapropertyDecl{name, {}, name.pos});
    }
    if (const toml::table* quest = top.Table("quest")) {
      level.quest = ReadQuestVars(*quest, diagnostics);
    }
    // Names are not looked up while reading, so a table may mention one that comes later in the
    // file.
    EachTable(root, "metaproperty", [&](Fields& fields) { ReadMetaproperty(fields); });
    EachTable(root, "archetype", [&](Fields& fields) { ReadArchetype(fields); });
    EachTable(root, "object", [&](Fields& fields) { ReadObject(fields); });
    EachTable(root, "link", [&](Fields& fields) { ReadLink(fields); });
    EachTable(root, "step", [&](Fields& fields) { ReadStep(fields); });
    EachTable(root, "expect", [&](Fields& fields) { ReadExpectation(fields); });
  }

private:
  // Each table of a [[name]] array.
  template <class ReadOne>
  void EachTable(const toml::table& root, const std::string& name, ReadOne readOne) {
    const toml::node* node = root.get(name);
    if (node == nullptr) {
      return;
    }
    const auto* tables = node->as_array();
    // An absent array is fine, but another shape is refused whole: as_table() below is
    // dereferenced without a test and relies on each element being a table.
    if (tables == nullptr || !tables->is_array_of_tables()) {
      diagnostics.Error(PosOf(node->source()), "\"" + name + "\" must be written as [[" + name + "]] tables");
      return;
    }
    for (const toml::node& table : *tables) {
      Fields fields(*table.as_table(), "[[" + name + "]]", diagnostics);
      readOne(fields);
    }
  }

  // The keys objects, archetypes and metaproperties share.
  Carried ReadCarried(Fields& fields) {
    Carried carried;
    carried.scripts = fields.TextList("scripts");
    carried.note = fields.Text("note");
    carried.inheritScripts = fields.Bool("inherit_scripts");
    if (const toml::table* properties = fields.Table("properties")) {
      for (const auto& [key, node] : *properties) {
        const std::string property(key.str());
        // A property that cannot be read is left out and the rest are kept. toml::table gives its
        // keys in sorted order, so the list does not follow the file.
        if (auto value = ReadValue(node, property, diagnostics)) {
          carried.properties.push_back(PropertyDecl{{property, PosOf(key.source())}, std::move(*value)});
        }
      }
    }
    return carried;
  }

  void ReadMetaproperty(Fields& fields) {
    fields.Allow({"name", "scripts", "note", "properties", "inherit_scripts"});
    MetapropertyDecl metaproperty;
    metaproperty.pos = fields.Pos();
    const auto name = fields.Text("name", true);
    metaproperty.own = ReadCarried(fields);
    // The name is tested only now, so that mistakes in the other keys are reported for a nameless
    // table too.
    if (name) {
      metaproperty.name = *name;
      level.metaproperties.push_back(std::move(metaproperty));
    }
  }

  void ReadArchetype(Fields& fields) {
    fields.Allow({"name", "parent", "id", "scripts", "note", "properties", "inherit_scripts"});
    ArchetypeDecl archetype;
    archetype.pos = fields.Pos();
    const auto name = fields.Text("name", true);
    archetype.parent = fields.Text("parent");
    archetype.id = fields.Int32("id");
    archetype.own = ReadCarried(fields);
    if (archetype.id && archetype.id->value >= 0) {
      diagnostics.Error(archetype.id->pos, "archetype ids are negative; write e.g. id = -59");
      return;
    }
    if (name) {
      archetype.name = *name;
      level.archetypes.push_back(std::move(archetype));
    }
  }

  void ReadObject(Fields& fields) {
    fields.Allow({"name", "archetype", "scripts", "note", "locked", "door", "contains", "metaproperties", "properties",
                  "inherit_scripts"});
    ObjectDecl object;
    object.pos = fields.Pos();
    const auto name = fields.Text("name", true);
    object.archetype = fields.Text("archetype");
    object.own = ReadCarried(fields);
    object.locked = fields.Bool("locked");
    object.door = fields.Text("door");
    // The first test guards the dereference in the second. A door state that is known but not at
    // rest is refused too; the object is still added, and the error makes ReadLevel fail.
    if (object.door && !(DoorStateNamed(object.door->value) && AtRest(*DoorStateNamed(object.door->value)))) {
      diagnostics.Error(object.door->pos, "\"door\" is \"closed\" or \"open\", not \"" + object.door->value + "\"");
    }
    object.contains = fields.TextList("contains");
    object.metaproperties = fields.TextList("metaproperties");
    if (name) {
      object.name = *name;
      level.objects.push_back(std::move(object));
    }
  }

  void ReadLink(Fields& fields) {
    fields.Allow({"flavor", "from", "to", "data"});
    const auto flavor = fields.Text("flavor", true);
    const auto from = fields.Text("from", true);
    const auto to = fields.Text("to", true);
    const auto data = fields.Text("data");
    if (flavor && from && to) {
      level.links.push_back(LinkDecl{*flavor, *from, *to, data, fields.Pos()});
    }
  }

  // Keys of the action's own and "at"; reports the others.
  template <class Kind>
  static std::vector<std::string> KeysOf(const Kind* kind, const std::vector<Kind>& choices,
                                         std::vector<std::string> always) {
    // With no kind settled, the keys of each kind are let through, so a step with two actions is
    // reported for that and not again for its companions.
    if (kind == nullptr) {
      return AllKeys(choices, std::move(always));
    }
    // For an expectation of kind "locked" the list becomes rate, locked, value and at.
    always.emplace_back(kind->name);
    always.insert(always.end(), kind->companions.begin(), kind->companions.end());
    return always;
  }

  void ReadStep(Fields& fields) {
    const StepKind* kind = OneOf(fields, StepKinds(), "step", diagnostics);
    fields.Allow(KeysOf(kind, StepKinds(), {"at"}));
    // Read before the exit below so that a missing time is reported along with a missing action.
    const auto at = fields.Time("at", true);
    if (kind == nullptr) {
      return;
    }
    StepReading reading{fields, diagnostics, kind->name};
    auto action = kind->read(reading);
    if (at && action) {
      level.steps.push_back(Step{*at, std::move(*action), fields.Pos(), kind});
    }
  }

  void ReadExpectation(Fields& fields) {
    const ExpectKind* kind = OneOf(fields, ExpectKinds(), "expectation", diagnostics);
    fields.Allow(KeysOf(kind, ExpectKinds(), {"rate"}));
    if (kind == nullptr) {
      return;
    }
    // The subject may be empty here; the kind's function is called all the same, to report
    // mistakes in the other keys.
    ExpectReading reading{fields, diagnostics, fields.Text(kind->name)};
    const auto rate = fields.Share("rate");
    if (auto what = kind->read(reading)) {
      level.expectations.push_back(Expectation{std::move(*what), fields.Pos(), rate});
    }
  }

  Diagnostics& diagnostics;
  Level& level;
};

}  // namespace

std::optional<Level> ReadLevel(const std::string& file, std::string_view text,
                               const std::vector<std::string>& scriptNames, Diagnostics& diagnostics) {
  if (const auto misplaced = PrescanToml(text)) {
    diagnostics.Error(PositionOf(text, misplaced->offset), misplaced->text);
    return std::nullopt;
  }
  const auto root = ParseLevelToml(file, text, diagnostics);
  if (!root) {
    return std::nullopt;
  }
  Level level;
  level.file = file;
  level.source = std::string(text);
  Reader(diagnostics, level).Read(*root);
  // Made only once the Reader is done, since it stores indexes into the level's vectors; Inherit
  // below looks archetypes and metaproperties up through it.
  level.names = std::make_shared<const LevelNames>(level);
  CheckReferences(level, scriptNames, diagnostics);
  // The stages above report and carry on, so a filled level may still be wrong. Inherit stays
  // behind this test because it counts on names that are found and archetypes that do not descend
  // from themselves.
  if (diagnostics.HasErrors()) {
    return std::nullopt;
  }
  Inherit(level);
  return level;
}

std::optional<Level> ReadLevelFile(const std::string& file, const std::vector<std::string>& scriptNames,
                                   Diagnostics& diagnostics) {
  // Binary mode keeps the bytes as they are, so that offsets in the text match the file.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    diagnostics.Error(SourcePos{}, "cannot read the level file; check its name and that it exists");
    return std::nullopt;
  }
  std::stringstream content;
  content << in.rdbuf();
  // The temporary string lives until the call returns, and ReadLevel copies the text it keeps.
  return ReadLevel(file, content.str(), scriptNames, diagnostics);
}

}  // namespace sim
