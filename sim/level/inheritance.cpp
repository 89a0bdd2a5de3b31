/*
 * Lists the declarations an object inherits from, nearest first, and settles its scripts, note and
 * starting lock by walking that list. DonorsOf finds each name through level.names, which must
 * therefore be set before the other functions are called. The donors are pointers into the level
 * and the object, good only while those stay in place and unchanged.
 */
#include "sim/level/inheritance.h"

#include <algorithm>

#include "engine/ascii_case.h"
#include "sim/level/level_names.h"

namespace sim {

std::vector<Donor> DonorsOf(const Level& level, const ObjectDecl& object) {
  std::vector<Donor> donors{{&object.own}};
  for (const auto& name : object.metaproperties) {
    if (const MetapropertyDecl* metaproperty = level.names->Metaproperty(level, name.value)) {
      donors.push_back({&metaproperty->own, &metaproperty->name});
    }
  }
  const ArchetypeDecl* archetype = object.archetype ? level.names->Archetype(level, object.archetype->value) : nullptr;
  // The limit ends a walk round a parent cycle: with 2 metaproperties and 3 archetypes it stops at
  // 7 donors.
  while (archetype != nullptr && donors.size() <= level.metaproperties.size() + level.archetypes.size() + 1) {
    donors.push_back({&archetype->own, &archetype->name, true});
    archetype = archetype->parent ? level.names->Archetype(level, archetype->parent->value) : nullptr;
  }
  bool gathering = true;
  for (Donor& donor : donors) {
    // Set before `gathering` is updated, so the donor that says inherit_scripts = false still
    // gives its own scripts.
    donor.givesScripts = gathering;
    gathering = gathering && (!donor.carried->inheritScripts || donor.carried->inheritScripts->value);
  }
  return donors;
}

namespace {

bool Listed(const std::vector<Located<std::string>>& scripts, const std::string& script) {
  return std::any_of(scripts.begin(), scripts.end(),
                     [&](const Located<std::string>& listed) { return EqualNoCase(listed.value, script); });
}

}  // namespace

void Inherit(Level& level) {
  for (ObjectDecl& object : level.objects) {
    object.scripts.clear();
    object.note.reset();
    for (const Donor& donor : DonorsOf(level, object)) {
      for (const auto& script : donor.carried->scripts) {
        // Names differing only in case are one script; the nearest donor's spelling and place are
        // kept.
        if (donor.givesScripts && !Listed(object.scripts, script.value)) {
          object.scripts.push_back(script);
        }
      }
      if (!object.note) {
        object.note = donor.carried->note;
      }
    }
  }
}

std::optional<SourcePos> LockedAtStart(const Level& level, const ObjectDecl& object) {
  // The world is built so: the properties first, then `locked` over them.
  if (object.locked) {
    return object.locked->value ? std::optional<SourcePos>(object.locked->pos) : std::nullopt;
  }
  for (const Donor& donor : DonorsOf(level, object)) {
    for (const PropertyDecl& property : donor.carried->properties) {
      if (EqualNoCase(property.name.value, "Locked")) {
        // The nearest "Locked" settles it even when it is 0: an object's 0 hides an archetype's 1.
        return memory_engine::IntegerOf(property.value.value) != 0 ? std::optional<SourcePos>(property.value.pos)
                                                                   : std::nullopt;
      }
    }
  }
  return std::nullopt;
}

}  // namespace sim
