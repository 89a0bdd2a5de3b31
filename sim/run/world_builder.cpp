/*
 * Turns a level into engine state in one fixed order: quest variables, archetypes, metaproperties,
 * objects, then links. The steps share one name table, which grows as things are created and is
 * returned at the end. Things that can refer to each other are created first and filled in
 * afterwards, so an object may refer to one the level lists later.
 */
#include "sim/run/world_builder.h"

#include <set>

#include "sim/level/door_states.h"
#include "sim/level/level_names.h"

namespace sim {

namespace {

class Builder {
public:
  Builder(const Level& level, memory_engine::Engine& engine) : level(level), engine(engine), names(level.names) {
    for (const ArchetypeDecl& archetype : level.archetypes) {
      if (archetype.id) {
        // Gathered before anything is created, so that NextFreeArchetypeId also steps round fixed
        // ids whose archetypes are not reached yet.
        fixedIds.insert(archetype.id->value);
      }
    }
  }

  ObjectNames Build() {
    for (const auto& var : level.quest) {
      engine.SetQuestVar(var.name.value, var.value.value);
    }
    // Archetypes first, so that made-up ids never take one the level fixed,
    // and each after its parent.
    for (const ArchetypeDecl& archetype : level.archetypes) {
      Archetype(archetype.name.value);
    }
    // An archetype that only an object names is created here, with parent 0 and a made-up id.
    for (const ObjectDecl& object : level.objects) {
      if (object.archetype) {
        Archetype(object.archetype->value);
      }
    }
    for (const MetapropertyDecl& metaproperty : level.metaproperties) {
      Give(Metaproperty(metaproperty.name.value), metaproperty.own);
    }
    for (const ArchetypeDecl& archetype : level.archetypes) {
      Give(names.IdOf(archetype.name.value), archetype.own);
    }
    for (const ObjectDecl& object : level.objects) {
      const ObjectId archetype = object.archetype ? names.IdOf(object.archetype->value) : 0;
      names.Add(engine.CreateObject(object.name.value, archetype), object.name.value);
    }
    // A second pass, because a chest listed before the key it contains would otherwise find no id
    // for the key.
    for (const ObjectDecl& object : level.objects) {
      Furnish(object);
    }
    for (const LinkDecl& link : level.links) {
      engine.CreateLink(link.flavor.value, names.IdOf(link.from.value), names.IdOf(link.to.value),
                        link.data ? std::optional(link.data->value) : std::nullopt);
    }
    return names;
  }

private:
  // Creates an archetype on the first call and returns the known id afterwards. Parents are
  // created first by recursion, so a chain of parents must come to an end.
  ObjectId Archetype(const std::string& name) {
    if (const ObjectId known = names.IdOf(name)) {
      return known;
    }
    const ArchetypeDecl* declared = level.names->Archetype(level, name);
    const ObjectId parent = declared != nullptr && declared->parent ? Archetype(declared->parent->value) : 0;
    ObjectId id = declared != nullptr && declared->id ? declared->id->value : NextFreeArchetypeId();
    engine.CreateArchetypeWithId(id, name, parent);
    names.Add(id, name);
    return id;
  }

  ObjectId NextFreeArchetypeId() {
    // Made-up ids run downwards from -1: with -1 and -3 fixed, the first two are -2 and -4.
    while (fixedIds.count(nextArchetype) != 0 || !names.NameOf(nextArchetype).empty()) {
      --nextArchetype;
    }
    return nextArchetype--;
  }

  // Furnish calls this too, so a metaproperty that only an object names is created on first use.
  ObjectId Metaproperty(const std::string& name) {
    if (const ObjectId known = names.IdOf(name)) {
      return known;
    }
    const ObjectId id = engine.CreateMetaproperty(name);
    names.Add(id, name);
    return id;
  }

  // Its own note and properties; objects inherit the others' from the engine.
  void Give(ObjectId id, const Carried& own) {
    if (own.note) {
      engine.SetDesignNote(id, own.note->value);
    }
    for (const PropertyDecl& property : own.properties) {
      engine.SetProperty(id, property.name.value, property.value.value);
    }
  }

  void Furnish(const ObjectDecl& object) {
    const ObjectId id = names.IdOf(object.name.value);
    Give(id, object.own);
    // Without the field the engine's own state stays; a given value is written even when it is
    // false.
    if (object.locked) {
      engine.SetLocked(id, object.locked->value);
    }
    if (object.door) {
      // A word that names no door state counts as closed.
      engine.SetDoorState(id, DoorStateNamed(object.door->value).value_or(memory_engine::kDoorClosed));
    }
    for (const auto& metaproperty : object.metaproperties) {
      engine.AttachMetaproperty(id, Metaproperty(metaproperty.value));
    }
    for (const auto& item : object.contains) {
      engine.PutInto(names.IdOf(item.value), id);
    }
  }

  const Level& level;
  memory_engine::Engine& engine;
  std::set<ObjectId> fixedIds;
  ObjectId nextArchetype = -1;
  ObjectNames names;
};

}  // namespace

ObjectNames BuildWorld(const Level& level, memory_engine::Engine& engine) { return Builder(level, engine).Build(); }

}  // namespace sim
