/*
 * Checks a parsed level for names that lead nowhere and reports each fault at its place in the
 * file; nothing is returned or changed, so the outcome lies wholly in the diagnostics.
 * CheckReferences drives it: archetype ids and parents first, then the clashes already gathered in
 * level.names, then scripts, containers, links, steps and expectations. Object, archetype and
 * metaproperty names pass through one Uses, which shares its cache of suggestions and its search
 * budget across the level, while script names are compared with the caller's list. level.names and
 * each step's kind must be set beforehand, as the checks go through them.
 */
#include "sim/level/level_references.h"

#include <algorithm>
#include <map>

#include "engine/ascii_case.h"
#include "sim/level/level_names.h"
#include "sim/level/step_kinds.h"
#include "sim/text/nearest.h"

namespace sim {

namespace {

const char* NounOf(NameKind kind) {
  switch (kind) {
    case NameKind::Object:
      return "object";
    case NameKind::Archetype:
      return "archetype";
    default:
      return "metaproperty";
  }
}

// What defines a missing name, as the designer writes it.
std::string FixOf(const std::string& name, NameKind kind) {
  if (kind == NameKind::Metaproperty) {
    return "declare it with metaproperties = [\"" + name + "\"] at the top of the level";
  }
  return "add [[" + std::string(NounOf(kind)) + "]] name = \"" + name + "\"";
}

// Checks each use of a name against the level's names.
class Uses {
public:
  Uses(const LevelNames& names, Diagnostics& diagnostics) : names(names), diagnostics(diagnostics) {}

  // A name defined twice, or mentioned as the wrong kind.
  void Report(const NameClash& clash) {
    // A second definition states which kind came first: "as one" for the same kind, "as an object"
    // when, say, an archetype takes an object's name.
    if (clash.defined) {
      diagnostics.Error(clash.name.pos,
                        std::string(NounOf(clash.kind)) + " \"" + clash.name.value + "\" is already defined as " +
                            (clash.firstKind == clash.kind ? "one" : std::string("an ") + NounOf(clash.firstKind)) +
                            " at line " + std::to_string(clash.firstPos.line) + "; give it another name");
    } else {
      Mismatch(clash.name, clash.kind, clash.firstKind, clash.firstPos);
    }
  }

  // Reports a use of a name that is not defined with one of the kinds.
  void Use(const Located<std::string>& name, const std::string& key, const std::vector<NameKind>& kinds) {
    const LevelName* found = names.Find(name.value);
    if (found == nullptr) {
      // The suggestion may come back empty, either for want of a near name or because the search
      // budget is spent; the message then tells how to define the name instead.
      const std::string suggestion = Suggestion(name.value, kinds);
      diagnostics.Error(name.pos, "\"" + key + "\" names no " + NounOf(kinds.front()) + " \"" + name.value + "\"" +
                                      (suggestion.empty() ? "; " + FixOf(name.value, kinds.front()) : suggestion));
      return;
    }
    for (const NameKind kind : kinds) {
      if (kind == found->kind) {
        return;
      }
    }
    Mismatch(name, kinds.front(), found->kind, found->pos);
  }

private:
  void Mismatch(const Located<std::string>& name, NameKind wanted, NameKind found, SourcePos foundAt) {
    diagnostics.Error(name.pos, "\"" + name.value + "\" is an " + NounOf(found) + " (line " +
                                    std::to_string(foundAt.line) + "), not an " + NounOf(wanted));
  }

  // The nearest name of the kinds, searched once for each misspelling: a
  // level may repeat one many times. Each search goes through all the
  // level's names, so only so many misspellings are searched for, as
  // compilers limit their spelling corrections: a level of thousands of
  // names with thousands of wrong ones still reads at once.
  std::string Suggestion(const std::string& misspelt, const std::vector<NameKind>& kinds) {
    // The kinds are part of the cache key because the same misspelling may have a different
    // nearest name among objects alone than among all kinds.
    auto& known = suggestions[kinds];
    const auto it = known.find(misspelt);
    if (it != known.end()) {
      return it->second;
    }
    // Cached answers are returned before this test, so a misspelling already searched for keeps
    // its suggestion after the fiftieth search.
    if (searches == kSearchesPerLevel) {
      return {};
    }
    ++searches;
    NearestFinder finder(misspelt);
    for (const auto& [name, entry] : names.All()) {
      if (std::find(kinds.begin(), kinds.end(), entry.kind) != kinds.end()) {
        finder.Consider(name);
      }
    }
    // An empty answer is stored as well, so a misspelling with nothing near it costs one search,
    // not one for each use.
    return known.emplace(misspelt, finder.DidYouMean()).first->second;
  }

  const LevelNames& names;
  Diagnostics& diagnostics;
  std::map<std::vector<NameKind>, NameMap<std::string>> suggestions;
  static constexpr int kSearchesPerLevel = 50;
  int searches = 0;
};

const std::vector<NameKind> kObject = {NameKind::Object};
// The first kind is the one named in messages: an undefined name checked against kAnything is told
// as a missing object, with [[object]] as the fix.
const std::vector<NameKind> kAnything = {NameKind::Object, NameKind::Archetype, NameKind::Metaproperty};

void CheckScripts(const Carried& carried, const std::vector<std::string>& scriptNames, Diagnostics& diagnostics) {
  for (const auto& script : carried.scripts) {
    bool known = false;
    for (const std::string& name : scriptNames) {
      // Case is ignored, so "vaultdoor" matches a script listed as "VaultDoor".
      known = known || EqualNoCase(name.c_str(), script.value.c_str());
    }
    if (!known) {
      diagnostics.Error(script.pos, "no script is called \"" + script.value + "\"" +
                                        DidYouMean(script.value, scriptNames) +
                                        "; `tolvane-sim scripts` lists the ten scripts");
    }
  }
}

// Visitor over the alternatives of a state check; each overload pairs a field with the key quoted
// in the message and with the kinds that key admits. std::visit needs an overload for every
// alternative, so a new check without one does not compile.
struct CheckNames {
  Uses& names;
  void operator()(const DoorCheck& check) const { names.Use(check.door, "door", kObject); }
  void operator()(const LockedCheck& check) const { names.Use(check.object, "locked", kObject); }
  void operator()(const LinkCheck& check) const {
    names.Use(check.from, "from", kAnything);
    names.Use(check.to, "to", kAnything);
  }
  void operator()(const ContainsCheck& check) const {
    names.Use(check.container, "contains", kObject);
    names.Use(check.item, "item", kObject);
  }
  void operator()(const PropertyCheck& check) const { names.Use(check.object, "object", kAnything); }
  void operator()(const MetapropertyCheck& check) const {
    names.Use(check.object, "object", kAnything);
    names.Use(check.metaproperty, "metaproperty", {NameKind::Metaproperty});
  }
  void operator()(const StoredCheck& check) const { names.Use(check.object, "object", kObject); }
};

void CheckExpectation(const Expectation& expectation, Uses& names) {
  if (const auto* message = std::get_if<MessageExpectation>(&expectation.what)) {
    names.Use(message->to, "to", kObject);
    if (message->from) {
      names.Use(*message->from, "from", kObject);
    }
  } else if (const auto* effect = std::get_if<EffectExpectation>(&expectation.what)) {
    if (effect->object) {
      names.Use(*effect->object, "object", kAnything);
    }
    if (effect->from) {
      names.Use(*effect->from, "from", kAnything);
    }
    if (effect->to) {
      names.Use(*effect->to, "to", kAnything);
    }
  } else if (const auto* state = std::get_if<StateExpectation>(&expectation.what)) {
    std::visit(CheckNames{names}, state->check);
  }
}

// Fixed archetype ids are each used once, and no archetype is its own
// ancestor.
void CheckArchetypes(const Level& level, Diagnostics& diagnostics) {
  std::map<std::int32_t, SourcePos> ids;
  for (const ArchetypeDecl& archetype : level.archetypes) {
    if (archetype.id && !ids.emplace(archetype.id->value, archetype.id->pos).second) {
      diagnostics.Error(archetype.id->pos, "archetype id " + std::to_string(archetype.id->value) +
                                               " is already used at line " +
                                               std::to_string(ids.at(archetype.id->value).line));
    }
  }
  for (const ArchetypeDecl& archetype : level.archetypes) {
    const ArchetypeDecl* ancestor = &archetype;
    for (std::size_t steps = 0; ancestor != nullptr && ancestor->parent; ++steps) {
      ancestor = level.names->Archetype(level, ancestor->parent->value);
      // There are two ways out of a loop of parents. With A under B and B under A, the climb from
      // A meets A at its second step. With C under A, the climb from C never meets C again, and
      // the bound on steps, which a chain without a loop cannot exceed, ends it.
      if (ancestor == &archetype || steps > level.archetypes.size()) {
        diagnostics.Error(archetype.parent->pos,
                          "archetype \"" + archetype.name.value + "\" descends from itself; break the loop of parents");
        break;
      }
    }
  }
}

}  // namespace

void CheckReferences(const Level& level, const std::vector<std::string>& scriptNames, Diagnostics& diagnostics) {
  CheckArchetypes(level, diagnostics);
  Uses names(*level.names, diagnostics);
  for (const NameClash& clash : level.names->Clashes()) {
    names.Report(clash);
  }
  for (const ArchetypeDecl& archetype : level.archetypes) {
    CheckScripts(archetype.own, scriptNames, diagnostics);
  }
  for (const MetapropertyDecl& metaproperty : level.metaproperties) {
    CheckScripts(metaproperty.own, scriptNames, diagnostics);
  }
  // Where each item was first listed, over all containers, so that a later listing can cite that
  // line.
  NameMap<SourcePos> contained;
  for (const ObjectDecl& object : level.objects) {
    CheckScripts(object.own, scriptNames, diagnostics);
    for (const auto& item : object.contains) {
      names.Use(item, "contains", kObject);
      if (!contained.emplace(item.value, item.pos).second) {
        diagnostics.Error(item.pos, "\"" + item.value + "\" is already held by another container (line " +
                                        std::to_string(contained.at(item.value).line) + "); an item is in one place");
      }
    }
  }
  for (const LinkDecl& link : level.links) {
    names.Use(link.from, "from", kAnything);
    names.Use(link.to, "to", kAnything);
  }
  for (const Step& step : level.steps) {
    // The pointers lead into step.action itself, which the level keeps alive through the loop.
    for (const auto& [key, object] : step.kind->objects(step.action)) {
      names.Use(*object, key, kObject);
    }
    // "take" names no receiver in the file. Its row looks up "Player" while the level runs, where
    // a missing name would yield id 0, so the lack is reported here, at the step.
    if (std::holds_alternative<TakeAction>(step.action) && level.names->Find("Player") == nullptr) {
      diagnostics.Error(step.pos,
                        "\"take\" gives the item to the object named \"Player\", and the level has none; "
                        "add [[object]] name = \"Player\"");
    }
  }
  for (const Expectation& expectation : level.expectations) {
    CheckExpectation(expectation, names);
  }
}

}  // namespace sim
