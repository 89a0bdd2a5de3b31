/*
 * Checks that the names in a level that has been read agree with each other, and reports every
 * misfit without changing the level. CheckReferences first looks at the archetypes' ids and
 * parents, then fills one Names table and checks the rest of the level against it. The order
 * matters: all definitions go in first, then the parents and what objects mention, and links,
 * steps and expectations are looked up last. So a name may be used above the place that defines
 * it.
 */
#include "sim/level_references.h"

#include <algorithm>
#include <map>

#include "engine/ascii_case.h"
#include "memory_engine/no_case.h"
#include "sim/nearest.h"
#include "sim/step_kinds.h"

namespace sim {

namespace {

enum class NameKind { Object, Archetype, Metaproperty };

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

// The names of the level, compared without regard to case as the engine
// finds them.
class Names {
public:
  explicit Names(Diagnostics& diagnostics) : diagnostics(diagnostics) {}

  // All kinds share one set of names, so an object "Door" clashes with an archetype "door". The
  // first entry stays on a clash, and later messages cite its line.
  void Define(const Located<std::string>& name, NameKind kind) {
    const auto [it, added] = names.emplace(name.value, Entry{kind, name.pos});
    if (added) {
      // A new name may be nearer to an earlier misspelling than the one remembered, so the
      // remembered suggestions are dropped.
      suggestions.clear();
    } else {
      diagnostics.Error(name.pos, std::string(NounOf(kind)) + " \"" + name.value + "\" is already defined as " +
                                      (it->second.kind == kind ? "one" : std::string("an ") + NounOf(it->second.kind)) +
                                      " at line " + std::to_string(it->second.pos.line) + "; give it another name");
    }
  }
  // An archetype or metaproperty is made where it is first mentioned.
  void Mention(const Located<std::string>& name, NameKind kind) {
    // Unlike Use, this accepts an unknown name and adds it, with the place of this first mention.
    // Only a name already held with another kind is an error.
    const auto it = names.find(name.value);
    if (it == names.end()) {
      names.emplace(name.value, Entry{kind, name.pos});
      suggestions.clear();
    } else if (it->second.kind != kind) {
      Mismatch(name, kind, it->second.kind);
    }
  }
  bool Has(const std::string& name) const { return names.count(name) != 0; }

  // Reports a use of a name that is not defined with one of the kinds.
  void Use(const Located<std::string>& name, const std::string& key, const std::vector<NameKind>& kinds) {
    // The list of kinds must not be empty: its first kind is the one the messages name, so an
    // unknown name looked up with kAnything is called a missing object.
    const auto it = names.find(name.value);
    if (it == names.end()) {
      const std::string suggestion = Suggestion(name.value, kinds);
      // The message ends in either a near name or the line to add, not both: the fix is offered
      // only when there is no suggestion.
      diagnostics.Error(name.pos, "\"" + key + "\" names no " + NounOf(kinds.front()) + " \"" + name.value + "\"" +
                                      (suggestion.empty() ? "; " + FixOf(name.value, kinds.front()) : suggestion));
      return;
    }
    for (const NameKind kind : kinds) {
      if (kind == it->second.kind) {
        return;
      }
    }
    Mismatch(name, kinds.front(), it->second.kind);
  }

private:
  struct Entry {
    NameKind kind;
    SourcePos pos;
  };

  // Call this only for a name that is in the table, as both callers have made sure; at() would
  // throw for another.
  void Mismatch(const Located<std::string>& name, NameKind wanted, NameKind found) {
    diagnostics.Error(name.pos, "\"" + name.value + "\" is an " + NounOf(found) + " (line " +
                                    std::to_string(names.at(name.value).pos.line) + "), not an " + NounOf(wanted));
  }

  // The nearest name of the kinds, searched once for each misspelling
  // while no name is added: a level may repeat one many times. Each search
  // goes through all the level's names, so only so many misspellings are
  // searched for, as compilers limit their spelling corrections: a level of
  // thousands of names with thousands of wrong ones still reads at once.
  std::string Suggestion(const std::string& misspelt, const std::vector<NameKind>& kinds) {
    // Suggestions are kept apart by the kinds asked for, since a misspelling may be near an
    // archetype that is no answer where only objects fit.
    auto& known = suggestions[kinds];
    const auto it = known.find(misspelt);
    if (it != known.end()) {
      return it->second;
    }
    // The limit is tested after the lookup, so a misspelling searched for earlier still gets its
    // suggestion once the 50 searches are used up. The count is not reset when names are added,
    // which bounds the work for the whole level.
    if (searches == kSearchesPerLevel) {
      return {};
    }
    ++searches;
    NearestFinder finder(misspelt);
    for (const auto& [name, entry] : names) {
      if (std::find(kinds.begin(), kinds.end(), entry.kind) != kinds.end()) {
        finder.Consider(name);
      }
    }
    // An empty answer is stored too, so a name with nothing near it is not searched for again.
    return known.emplace(misspelt, finder.DidYouMean()).first->second;
  }

  Diagnostics& diagnostics;
  std::map<std::string, Entry, memory_engine::NoCaseStringLess> names;
  std::map<std::vector<NameKind>, std::map<std::string, std::string, memory_engine::NoCaseStringLess>> suggestions;
  static constexpr int kSearchesPerLevel = 50;
  int searches = 0;
};

const std::vector<NameKind> kObject = {NameKind::Object};
const std::vector<NameKind> kAnything = {NameKind::Object, NameKind::Archetype, NameKind::Metaproperty};

// Script names are matched without regard to case but are not part of Names, so an object may be
// called the same as a script.
void CheckScripts(const ObjectDecl& object, const std::vector<std::string>& scriptNames, Diagnostics& diagnostics) {
  for (const auto& script : object.scripts) {
    bool known = false;
    for (const std::string& name : scriptNames) {
      known = known || EqualNoCase(name.c_str(), script.value.c_str());
    }
    if (!known) {
      diagnostics.Error(script.pos, "no script is called \"" + script.value + "\"" +
                                        DidYouMean(script.value, scriptNames) +
                                        "; `tolvane-sim scripts` lists the ten scripts");
    }
  }
}

// Visitor for the checks of a state expectation, with one overload for each type of check. The
// text passed to Use is the key that the message shows to the designer.
struct CheckNames {
  Names& names;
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

// The sender and the effect's object are optional and looked up only when given. A message runs
// between objects, while an effect may also name an archetype or a metaproperty.
void CheckExpectation(const Expectation& expectation, Names& names) {
  if (const auto* message = std::get_if<MessageExpectation>(&expectation.what)) {
    names.Use(message->to, "to", kObject);
    if (message->from) {
      names.Use(*message->from, "from", kObject);
    }
  } else if (const auto* effect = std::get_if<EffectExpectation>(&expectation.what)) {
    if (effect->object) {
      names.Use(*effect->object, "object", kAnything);
    }
  } else if (const auto* state = std::get_if<StateExpectation>(&expectation.what)) {
    std::visit(CheckNames{names}, state->check);
  }
}

// Fixed archetype ids are each used once, and no archetype is its own
// ancestor.
void CheckArchetypes(const Level& level, Diagnostics& diagnostics) {
  std::map<std::int32_t, SourcePos> ids;
  std::map<std::string, const ArchetypeDecl*, memory_engine::NoCaseStringLess> declared;
  for (const ArchetypeDecl& archetype : level.archetypes) {
    // Of two archetypes with one name the first is kept here; the clash itself is reported later
    // by Define.
    declared.emplace(archetype.name.value, &archetype);
    // An archetype without an id stops at the first test and enters nothing. When emplace fails,
    // the id is taken, and the map still holds the place of its first use for the message.
    if (archetype.id && !ids.emplace(archetype.id->value, archetype.id->pos).second) {
      diagnostics.Error(archetype.id->pos, "archetype id " + std::to_string(archetype.id->value) +
                                               " is already used at line " +
                                               std::to_string(ids.at(archetype.id->value).line));
    }
  }
  for (const ArchetypeDecl& archetype : level.archetypes) {
    const ArchetypeDecl* ancestor = &archetype;
    // Climbs from each archetype to its parents until one has no parent or is not declared. If A
    // has parent B and B has parent A, the climb from A reaches B at step 0 and A again at step 1,
    // which is the loop. The step limit ends a climb that enters a loop without passing its own
    // start: from C below A it would go A, B, A, B for ever, but with 3 archetypes it stops at
    // step 4.
    for (std::size_t steps = 0; ancestor != nullptr && ancestor->parent; ++steps) {
      const auto parent = declared.find(ancestor->parent->value);
      ancestor = parent != declared.end() ? parent->second : nullptr;
      if (ancestor == &archetype || steps > declared.size()) {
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
  Names names(diagnostics);
  // Objects are defined last, so a name shared with an archetype or metaproperty is reported at
  // the object, even if that stands higher in the file.
  for (const ArchetypeDecl& archetype : level.archetypes) {
    names.Define(archetype.name, NameKind::Archetype);
  }
  for (const auto& metaproperty : level.metaproperties) {
    names.Define(metaproperty, NameKind::Metaproperty);
  }
  for (const ObjectDecl& object : level.objects) {
    names.Define(object.name, NameKind::Object);
  }
  // Runs after all definitions, so that a parent naming an object is found to be of the wrong kind
  // instead of being added as an archetype.
  for (const ArchetypeDecl& archetype : level.archetypes) {
    if (archetype.parent) {
      names.Mention(*archetype.parent, NameKind::Archetype);
    }
  }
  // One map for all containers, so it catches an item held by two of them as well as one listed
  // twice in the same container.
  std::map<std::string, SourcePos, memory_engine::NoCaseStringLess> contained;
  for (const ObjectDecl& object : level.objects) {
    if (object.archetype) {
      names.Mention(*object.archetype, NameKind::Archetype);
    }
    for (const auto& metaproperty : object.metaproperties) {
      names.Mention(metaproperty, NameKind::Metaproperty);
    }
    CheckScripts(object, scriptNames, diagnostics);
    for (const auto& item : object.contains) {
      names.Use(item, "contains", kObject);
      if (!contained.emplace(item.value, item.pos).second) {
        diagnostics.Error(item.pos, "\"" + item.value + "\" is already held by another container (line " +
                                        std::to_string(contained.at(item.value).line) + "); an item is in one place");
      }
    }
  }
  // By now every mentioned archetype and metaproperty has been added, so a link may name one that
  // has no declaration of its own.
  for (const LinkDecl& link : level.links) {
    names.Use(link.from, "from", kAnything);
    names.Use(link.to, "to", kAnything);
  }
  for (const Step& step : level.steps) {
    // Each kind of step lists the objects its action names, with the key each was written under,
    // so a new kind needs no change here.
    for (const auto& [key, object] : step.kind->objects(step.action)) {
      names.Use(*object, key, kObject);
    }
    // The take step does not write this name itself, so the lookup above cannot miss it. Case does
    // not matter: an object "player" will do.
    if (std::holds_alternative<TakeAction>(step.action) && !names.Has("Player")) {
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
