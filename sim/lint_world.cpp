// The level as the lint sees it: objects, metaproperties, quest variables and links, found as the engine finds them.
#include "sim/lint_world.h"

#include "sim/lint_text.h"

namespace sim {

// The indexes hold pointers into `level`'s own vectors, so the level must outlive this World, and
// its objects and links must not be added to or removed meanwhile. Links are indexed by the names
// written in them, whether or not an object of that name exists.
World::World(const Level& level) : level(level) {
  for (const auto& metaproperty : level.metaproperties) {
    metaproperties.insert(metaproperty.value);
  }
  for (const LinkDecl& link : level.links) {
    linksFrom[link.from.value].push_back(&link);
    linksTo[link.to.value].push_back(&link);
  }
  for (const ObjectDecl& object : level.objects) {
    // Of two objects whose names differ at most in letter case, the later one replaces the
    // earlier.
    objects[object.name.value] = &object;
    for (const auto& metaproperty : object.metaproperties) {
      metaproperties.insert(metaproperty.value);
    }
  }
}

const ObjectDecl* World::Object(const std::string& name) const {
  const auto found = objects.find(name);
  return found != objects.end() ? found->second : nullptr;
}

// Searches in file order, so of two variables with the same name the first is found, where Object
// gives the last.
const QuestVarDecl* World::QuestVar(const std::string& name) const {
  for (const QuestVarDecl& var : level.quest) {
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

// Answers a reference even for an unknown name, since LinksOf keeps its address; the empty list is
// static for that reason.
const std::vector<const LinkDecl*>& World::Among(const LinkIndex& index, const std::string& name) {
  static const std::vector<const LinkDecl*> kNone;
  const auto found = index.find(name);
  return found != index.end() ? found->second : kNone;
}

std::vector<const LinkDecl*> World::LinksOf(const ObjectDecl& object, const LinkUse& use) const {
  const ObjectDecl* player = Object("Player");
  const std::vector<const LinkDecl*>* candidates = nullptr;
  switch (use.direction) {
    case LinkDirection::FromThis:
      candidates = &Among(linksFrom, object.name.value);
      break;
    case LinkDirection::ToThis:
    case LinkDirection::FromMarkedToThis:
      candidates = &Among(linksTo, object.name.value);
      break;
    case LinkDirection::FromPlayer:
      candidates = player != nullptr ? &Among(linksFrom, player->name.value) : nullptr;
      break;
    case LinkDirection::FromPlayerArchetype:
      // An archetype need not be an object of the level: its name alone is looked up among the
      // links' starting names.
      candidates = player != nullptr && player->archetype ? &Among(linksFrom, player->archetype->value) : nullptr;
      break;
  }
  std::vector<const LinkDecl*> found;
  if (candidates == nullptr) {
    return found;
  }
  for (const LinkDecl* link : *candidates) {
    // An empty flavor or data in `use` lets every link through. When data is asked for, a link
    // without data is dropped.
    if (!use.flavor.empty() && !SameName(link->flavor.value, use.flavor)) {
      continue;
    }
    if (!use.data.empty() && !(link->data && SameName(link->data->value, use.data))) {
      continue;
    }
    // Only this direction leaves out a link from the object to itself; ToThis keeps it.
    if (use.direction == LinkDirection::FromMarkedToThis && SameName(link->from.value, object.name.value)) {
      continue;
    }
    found.push_back(link);
  }
  return found;
}

}  // namespace sim
