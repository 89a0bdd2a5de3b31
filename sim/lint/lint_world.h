// The level as the lint sees it: objects, metaproperties, quest variables and links, found as the engine finds them.
#pragma once

#include <string>
#include <vector>

#include "sim/catalog/script_catalog.h"
#include "sim/level/level.h"
#include "sim/level/level_names.h"

namespace sim {

class World {
public:
  explicit World(const Level& level);

  const std::vector<ObjectDecl>& Objects() const { return level.objects; }
  // The level as its file describes it, steps and archetypes included.
  const Level& Written() const { return level; }
  // The level file's text, in which notes are found.
  const std::string& Source() const { return level.source; }
  // Null when the level has no object of that name.
  const ObjectDecl* Object(const std::string& name) const;
  bool HasMetaproperty(const std::string& name) const;
  // Null when the level has no quest variable of that name.
  const QuestVarDecl* QuestVar(const std::string& name) const;
  std::vector<std::string> QuestNames() const;
  // A quest variable that a step sets, and the step.
  struct QuestSetting {
    const Step* step = nullptr;
    const QuestVarDecl* var = nullptr;
  };
  // Every variable the quest steps set, in the order of the steps.
  std::vector<QuestSetting> QuestSettings() const;
  // Whether a design note of an object reads the quest variable as $name.
  bool NoteReads(const std::string& name) const;

  // The links a script on `object` reads through `use`, in file order.
  std::vector<const LinkDecl*> LinksOf(const ObjectDecl& object, const LinkUse& use) const;
  const std::vector<LinkDecl>& Links() const { return level.links; }

private:
  const Level& level;
  const LevelNames& levelNames;
};

}  // namespace sim
