#include "sim/level/inheritance.h"

#include <algorithm>

#include "engine/ascii_case.h"
#include "sim/level/level_names.h"

namespace sim {

namespace {

// What the object carries itself, then what each of its metaproperties and
// archetypes carries, nearest first.
std::vector<const Carried*> Donors(const Level& level, const ObjectDecl& object) {
  std::vector<const Carried*> donors{&object.own};
  for (const auto& name : object.metaproperties) {
    if (const MetapropertyDecl* metaproperty = level.names->Metaproperty(level, name.value)) {
      donors.push_back(&metaproperty->own);
    }
  }
  const ArchetypeDecl* archetype = object.archetype ? level.names->Archetype(level, object.archetype->value) : nullptr;
  while (archetype != nullptr && donors.size() <= level.metaproperties.size() + level.archetypes.size() + 1) {
    donors.push_back(&archetype->own);
    archetype = archetype->parent ? level.names->Archetype(level, archetype->parent->value) : nullptr;
  }
  return donors;
}

bool Listed(const std::vector<Located<std::string>>& scripts, const std::string& script) {
  return std::any_of(scripts.begin(), scripts.end(),
                     [&](const Located<std::string>& listed) { return EqualNoCase(listed.value, script); });
}

}  // namespace

void Inherit(Level& level) {
  for (ObjectDecl& object : level.objects) {
    object.scripts.clear();
    object.note.reset();
    bool gathering = true;
    for (const Carried* donor : Donors(level, object)) {
      for (const auto& script : donor->scripts) {
        if (gathering && !Listed(object.scripts, script.value)) {
          object.scripts.push_back(script);
        }
      }
      gathering = gathering && (!donor->inheritScripts || donor->inheritScripts->value);
      if (!object.note) {
        object.note = donor->note;
      }
    }
  }
}

std::optional<SourcePos> LockedAtStart(const Level& level, const ObjectDecl& object) {
  // The world is built so: the properties first, then `locked` over them.
  if (object.locked) {
    return object.locked->value ? std::optional<SourcePos>(object.locked->pos) : std::nullopt;
  }
  for (const Carried* donor : Donors(level, object)) {
    for (const PropertyDecl& property : donor->properties) {
      if (EqualNoCase(property.name.value, "Locked")) {
        return memory_engine::IntegerOf(property.value.value) != 0 ? std::optional<SourcePos>(property.value.pos)
                                                                   : std::nullopt;
      }
    }
  }
  return std::nullopt;
}

}  // namespace sim
