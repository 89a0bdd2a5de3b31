// The names a level gave to the ids the engine issued, both ways.
#pragma once

#include <map>
#include <string>

#include "engine/services.h"
#include "memory_engine/no_case.h"

namespace sim {

class ObjectNames {
public:
  void Add(ObjectId id, const std::string& name) {
    names[id] = name;
    ids[name] = id;
  }
  // 0 when the level has no such name.
  ObjectId IdOf(const std::string& name) const {
    const auto found = ids.find(name);
    return found != ids.end() ? found->second : 0;
  }
  // "" for 0 (the engine itself) and for ids the level never named.
  std::string NameOf(ObjectId id) const {
    const auto found = names.find(id);
    return found != names.end() ? found->second : std::string();
  }
  // "VaultDoor #4", "engine" for 0, "#17" for an id without a name.
  std::string Label(ObjectId id) const;
  // Every id with its name, in the order of ids.
  const std::map<ObjectId, std::string>& All() const { return names; }

private:
  std::map<ObjectId, std::string> names;
  std::map<std::string, ObjectId, memory_engine::NoCaseStringLess> ids;
};

}  // namespace sim
