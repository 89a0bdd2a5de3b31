/*
 * Keeps engine ids and level names matched both ways; Add fills both directions, and an id whose
 * name the level lacks still gets its label, though IdOf cannot find it.
 */
#include "sim/level/object_names.h"

namespace sim {

void ObjectNames::Add(ObjectId id, const std::string& name) {
  names[id] = name;
  if (const LevelName* found = level != nullptr ? level->Find(name) : nullptr) {
    ids[found->number] = id;
  }
}

ObjectId ObjectNames::IdOf(const std::string& name) const {
  const LevelName* found = level != nullptr ? level->Find(name) : nullptr;
  return found != nullptr ? ids[found->number] : 0;
}

std::string ObjectNames::Label(ObjectId id) const {
  if (id == 0) {
    return "engine";
  }
  const std::string name = NameOf(id);
  return name.empty() ? "#" + std::to_string(id) : name + " #" + std::to_string(id);
}

}  // namespace sim
