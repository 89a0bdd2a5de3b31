// The level as the lint sees it: objects, metaproperties, quest variables and links, found as the engine finds them.
#include "sim/lint_world.h"

#include "sim/lint_text.h"

namespace sim {

// The object map points into the given level instead of copying it, so the level must outlive this
// World and its object list must not change.
World::World(const Level& level) : level(level) {
  for (const auto& metaproperty : level.metaproperties) {
    metaproperties.insert(metaproperty.value);
  }
  for (const ObjectDecl& object : level.objects) {
    // Of two objects whose names the map holds equal, the later one replaces the earlier.
    objects[object.name.value] = &object;
    // A metaproperty also counts as known when an object merely carries it.
    for (const auto& metaproperty : object.metaproperties) {
      metaproperties.insert(metaproperty.value);
    }
  }
}

const ObjectDecl* World::Object(const std::string& name) const {
  const auto found = objects.find(name);
  return found != objects.end() ? found->second : nullptr;
}

const QuestVarDecl* World::QuestVar(const std::string& name) const {
  for (const QuestVarDecl& var : level.quest) {
    // The first match wins here, while Object answers with the last.
    if (SameName(var.name.value, name)) {
      return &var;
    }
  }
  return nullptr;
}

std::vector<std::string> World::QuestNames() const {
  std::vector<std::string> names;
  for (const QuestVarDecl& var : level.quest) {
    names.push_back(var.name.value);
  }
  return names;
}

// Flavor and data filter first, and an empty one lets any link through; the direction then decides
// which end is compared.
std::vector<const LinkDecl*> World::LinksOf(const ObjectDecl& object, const LinkUse& use) const {
  std::vector<const LinkDecl*> found;
  const ObjectDecl* player = Object("Player");
  for (const LinkDecl& link : level.links) {
    if (!use.flavor.empty() && !SameName(link.flavor.value, use.flavor)) {
      continue;
    }
    if (!use.data.empty() && !(link.data && SameName(link.data->value, use.data))) {
      continue;
    }
    const bool from = SameName(link.from.value, object.name.value);
    const bool to = SameName(link.to.value, object.name.value);
    bool runs = false;
    switch (use.direction) {
      case LinkDirection::FromThis:
        runs = from;
        break;
      case LinkDirection::ToThis:
        runs = to;
        break;
      case LinkDirection::FromPlayer:
        // The answer does not depend on `object` here, and without an object named Player nothing
        // matches.
        runs = player != nullptr && SameName(link.from.value, player->name.value);
        break;
      case LinkDirection::FromPlayerArchetype:
        runs = player != nullptr && player->archetype && SameName(link.from.value, player->archetype->value);
        break;
      case LinkDirection::FromMarkedToThis:
        // A link from the object to itself passes ToThis but is left out here.
        runs = to && !from;
        break;
    }
    if (runs) {
      found.push_back(&link);
    }
  }
  return found;
}

}  // namespace sim
