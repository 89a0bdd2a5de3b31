// The objects of the level: ids, names, archetypes, metaproperties,
// properties, door states and quest variables. Plain state; the engine core
// adds the messages that some changes cause.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/services.h"
#include "memory_engine/no_case.h"
#include "memory_engine/property_table.h"
#include "memory_engine/value.h"

namespace memory_engine {

class World {
public:
  // Test set-up mistakes (an id or name used twice) throw std::invalid_argument.
  ObjectId CreateObject(const std::string& name, ObjectId archetype);
  // Does not move the automatic counter; CreateObject steps over such ids when it reaches them.
  void CreateObjectWithId(ObjectId id, const std::string& name, ObjectId archetype);
  ObjectId CreateArchetype(const std::string& name, ObjectId parent);
  void CreateArchetypeWithId(ObjectId id, const std::string& name, ObjectId parent);
  ObjectId CreateMetaproperty(const std::string& name);

  bool Exists(ObjectId object) const { return objects.count(object) != 0; }
  bool IsMetaproperty(ObjectId object) const;
  // Add treats an answer of 0 as a free name.
  ObjectId FindNamed(const std::string& name) const;
  ObjectId ArchetypeOf(ObjectId object) const;
  bool DescendsFrom(ObjectId object, ObjectId archetype) const;

  // Both answer whether anything changed.
  bool AttachMetaproperty(ObjectId object, ObjectId metaproperty);
  bool DetachMetaproperty(ObjectId object, ObjectId metaproperty);
  bool HasMetaproperty(ObjectId object, ObjectId metaproperty) const;

  // The object's own value, else its metaproperties' in the order they were
  // attached, else its archetype's, nearest first, as properties inherit.
  std::optional<Value> Property(ObjectId object, const char* property) const;
  // Whether its "Locked" property, its own or the one it inherits, is set.
  bool Locked(ObjectId object) const;
  void SetProperty(ObjectId object, const char* property, Value value) {
    properties.Set(object, property, std::move(value));
  }
  void RemoveProperty(ObjectId object, const char* property) { properties.Remove(object, property); }

  std::int32_t DoorState(ObjectId door) const;
  // Does not check that the door exists, and a door never set reads as 0, the same as one set to
  // 0.
  void SetDoorState(ObjectId door, std::int32_t state) { doorStates[door] = state; }

  // Keeps a missing variable, which gives nothing, apart from one that holds 0.
  std::optional<std::int32_t> QuestVar(const std::string& name) const;
  void SetQuestVar(const std::string& name, std::int32_t value) { questVars[name] = value; }
  void RemoveQuestVar(const std::string& name) { questVars.erase(name); }

private:
  struct Object {
    std::string name;
    ObjectId archetype = 0;
    bool metaproperty = false;
    std::vector<ObjectId> metaproperties;  // in the order attached
  };

  void Add(ObjectId id, const std::string& name, ObjectId archetype, bool metaproperty);
  bool Inherits(ObjectId object, ObjectId archetype, int depth) const;
  const Value* Inherited(ObjectId object, const char* property, int depth) const;

  std::map<ObjectId, Object> objects;
  NoCaseMap<ObjectId> byName;  // named objects only
  ObjectId nextObject = 1;
  ObjectId nextArchetype = -1;
  PropertyTable properties;
  std::map<ObjectId, std::int32_t> doorStates;
  std::map<std::string, std::int32_t, NoCaseLess> questVars;
};

}  // namespace memory_engine
