// The names a level gave to the ids the engine issued, both ways: a name is
// found among the level's names, and each of those has its id.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/services.h"
#include "sim/level/level_names.h"

namespace sim {

class ObjectNames {
public:
  ObjectNames() = default;
  explicit ObjectNames(std::shared_ptr<const LevelNames> level)
      : level(std::move(level)), ids(this->level->All().size(), 0) {}

  // `name` is one of the level's names.
  void Add(ObjectId id, const std::string& name);
  // 0 when the level has no such name.
  ObjectId IdOf(const std::string& name) const;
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
  std::shared_ptr<const LevelNames> level;
  std::vector<ObjectId> ids;  // by the number of the level's name
  std::map<ObjectId, std::string> names;
};

}  // namespace sim
