/*
 * Keeps the level's objects in one id-keyed map, concrete ones under positive ids and archetypes
 * and metaproperties under negative ones, with 0 meaning "none". The create methods register
 * through Add, which keeps the name index in step with that map. Ancestry and property queries
 * both climb from an object through its attached metaproperties and then its archetype, with a
 * depth limit that ends cycles. Door states and quest variables sit in maps of their own, and no
 * object need exist for them.
 */
#include "memory_engine/world.h"

#include <algorithm>
#include <stdexcept>

namespace memory_engine {

namespace {
// Deeper chains than this are taken for a cycle made by a test.
constexpr int kMaxInheritanceDepth = 64;
}  // namespace

// Both checks come before the first write, so a throw leaves the two maps unchanged. Unnamed
// objects skip the index, so there may be many of them. The archetype is not checked and may be
// created later.
void World::Add(ObjectId id, const std::string& name, ObjectId archetype, bool metaproperty) {
  if (id == 0 || Exists(id)) {
    throw std::invalid_argument("object id " + std::to_string(id) + " is 0 or already used");
  }
  if (!name.empty() && FindNamed(name) != 0) {
    throw std::invalid_argument("object name \"" + name + "\" is already used");
  }
  objects[id] = Object{name, archetype, metaproperty, {}};
  if (!name.empty()) {
    byName.emplace(name, id);
  }
}

ObjectId World::CreateObject(const std::string& name, ObjectId archetype) {
  // Steps over ids claimed through CreateObjectWithId: with 1 and 2 taken, this hands out 3.
  while (Exists(nextObject)) {
    ++nextObject;
  }
  const ObjectId id = nextObject++;
  Add(id, name, archetype, false);
  return id;
}

void World::CreateObjectWithId(ObjectId id, const std::string& name, ObjectId archetype) {
  // Zero passes this test but is refused by Add.
  if (id < 0) {
    throw std::invalid_argument("concrete objects have positive ids");
  }
  Add(id, name, archetype, false);
}

ObjectId World::CreateArchetype(const std::string& name, ObjectId parent) {
  while (Exists(nextArchetype)) {
    --nextArchetype;
  }
  const ObjectId id = nextArchetype--;
  Add(id, name, parent, false);
  return id;
}

void World::CreateArchetypeWithId(ObjectId id, const std::string& name, ObjectId parent) {
  if (id > 0) {
    throw std::invalid_argument("archetypes have negative ids");
  }
  Add(id, name, parent, false);
}

ObjectId World::CreateMetaproperty(const std::string& name) {
  const ObjectId id = CreateArchetype(name, 0);
  objects[id].metaproperty = true;
  return id;
}

bool World::IsMetaproperty(ObjectId object) const {
  const auto found = objects.find(object);
  return found != objects.end() && found->second.metaproperty;
}

ObjectId World::FindNamed(const std::string& name) const {
  const auto found = byName.find(std::string_view(name));
  return found != byName.end() ? found->second : 0;
}

ObjectId World::ArchetypeOf(ObjectId object) const {
  const auto found = objects.find(object);
  return found != objects.end() ? found->second.archetype : 0;
}

// An object counts as its own descendant, and the match comes before the lookup, so even an id
// that was never created matches itself.
bool World::Inherits(ObjectId object, ObjectId archetype, int depth) const {
  if (object == 0 || depth > kMaxInheritanceDepth) {
    return false;
  }
  if (object == archetype) {
    return true;
  }
  const auto found = objects.find(object);
  if (found == objects.end()) {
    return false;
  }
  for (const ObjectId metaproperty : found->second.metaproperties) {
    if (Inherits(metaproperty, archetype, depth + 1)) {
      return true;
    }
  }
  return Inherits(found->second.archetype, archetype, depth + 1);
}

bool World::DescendsFrom(ObjectId object, ObjectId archetype) const {
  return archetype != 0 && Inherits(object, archetype, 0);
}

bool World::AttachMetaproperty(ObjectId object, ObjectId metaproperty) {
  const auto found = objects.find(object);
  // Refusing a second attachment lets DetachMetaproperty erase a single entry and be done. Only
  // direct attachments count here, not inherited ones.
  if (found == objects.end() || !IsMetaproperty(metaproperty) || HasMetaproperty(object, metaproperty)) {
    return false;
  }
  found->second.metaproperties.push_back(metaproperty);
  return true;
}

bool World::DetachMetaproperty(ObjectId object, ObjectId metaproperty) {
  const auto found = objects.find(object);
  if (found == objects.end()) {
    return false;
  }
  auto& attached = found->second.metaproperties;
  const auto at = std::find(attached.begin(), attached.end(), metaproperty);
  if (at == attached.end()) {
    return false;
  }
  // Erasing in place keeps the others in attachment order, which decides whose property wins.
  attached.erase(at);
  return true;
}

bool World::HasMetaproperty(ObjectId object, ObjectId metaproperty) const {
  const auto found = objects.find(object);
  return found != objects.end() && std::find(found->second.metaproperties.begin(), found->second.metaproperties.end(),
                                             metaproperty) != found->second.metaproperties.end();
}

// Depth first, and the first value found wins: if metaproperty -3 is attached to object 5 and has
// -4 attached itself, a value on -4 beats one on 5's archetype. The pointer leads into the
// property table, so Property hands out a copy.
const Value* World::Inherited(ObjectId object, const char* property, int depth) const {
  if (object == 0 || depth > kMaxInheritanceDepth) {
    return nullptr;
  }
  if (const Value* own = properties.Find(object, property)) {
    return own;
  }
  const auto found = objects.find(object);
  if (found == objects.end()) {
    return nullptr;
  }
  for (const ObjectId metaproperty : found->second.metaproperties) {
    if (const Value* value = Inherited(metaproperty, property, depth + 1)) {
      return value;
    }
  }
  return Inherited(found->second.archetype, property, depth + 1);
}

std::optional<Value> World::Property(ObjectId object, const char* property) const {
  const Value* value = Inherited(object, property, 0);
  if (value == nullptr) {
    return std::nullopt;
  }
  return *value;
}

bool World::Locked(ObjectId object) const {
  const Value* value = Inherited(object, "Locked", 0);
  // The nearest value decides, so an object's own 0 overrides an archetype's 1; a value that is
  // not an integer reads as unlocked.
  return value != nullptr && IntegerOf(*value) != 0;
}

std::int32_t World::DoorState(ObjectId door) const {
  const auto found = doorStates.find(door);
  return found != doorStates.end() ? found->second : 0;
}

// Unlike DoorState, which answers 0 for an unknown door, this tells an unset variable from one
// holding 0.
std::optional<std::int32_t> World::QuestVar(const std::string& name) const {
  const auto found = questVars.find(name);
  if (found == questVars.end()) {
    return std::nullopt;
  }
  return found->second;
}

}  // namespace memory_engine
