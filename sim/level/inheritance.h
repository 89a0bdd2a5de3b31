// What an object inherits, as the editor has it. Its scripts are its own,
// then those of its metaproperties in the order it lists them, then those of
// its archetypes, nearest first, each script once; gathering stops after the
// first of them that says inherit_scripts = false. A property, the design
// note included, is the nearest one: the object's own, else its
// metaproperties' in order, else its archetypes' nearest first (the engine
// answers property queries so). Archetypes and metaproperties run no scripts
// themselves.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sim/level/level.h"

namespace sim {

// One of the declarations an object takes its scripts and note from.
struct Donor {
  const Carried* carried = nullptr;
  // The metaproperty's or archetype's name; null for the object itself.
  const Located<std::string>* name = nullptr;
  bool archetype = false;
  // Whether its scripts reach the object: none after the first donor that
  // says inherit_scripts = false.
  bool givesScripts = true;
};

// The object itself, then its metaproperties in the order it lists them,
// then its archetypes, nearest first.
std::vector<Donor> DonorsOf(const Level& level, const ObjectDecl& object);

// Sets each object's `scripts` and `note`. The level's names are found and
// its archetypes descend from none of themselves.
void Inherit(Level& level);

// Where the lock the object has when the level starts is written: its own
// `locked`, else the nearest "Locked" property it has or inherits; none when
// it starts unlocked.
std::optional<SourcePos> LockedAtStart(const Level& level, const ObjectDecl& object);

}  // namespace sim
