// The level as the lint sees it: objects, metaproperties, quest variables and links, found as the engine finds them.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "memory_engine/no_case.h"
#include "sim/level.h"
#include "sim/script_catalog.h"

namespace sim {

class World {
public:
  explicit World(const Level& level);

  const std::vector<ObjectDecl>& Objects() const { return level.objects; }
  // The level file's text, in which notes are found.
  const std::string& Source() const { return level.source; }
  // Null when the level has no object of that name.
  const ObjectDecl* Object(const std::string& name) const;
  bool HasMetaproperty(const std::string& name) const { return metaproperties.count(name) != 0; }
  // Null when the level has no quest variable of that name.
  const QuestVarDecl* QuestVar(const std::string& name) const;
  std::vector<std::string> QuestNames() const;

  // The links a script on `object` reads through `use`, in file order.
  std::vector<const LinkDecl*> LinksOf(const ObjectDecl& object, const LinkUse& use) const;
  const std::vector<LinkDecl>& Links() const { return level.links; }

private:
  using LinkIndex = std::map<std::string, std::vector<const LinkDecl*>, memory_engine::NoCaseStringLess>;
  // The links of the name, in file order.
  static const std::vector<const LinkDecl*>& Among(const LinkIndex& index, const std::string& name);

  const Level& level;
  std::map<std::string, const ObjectDecl*, memory_engine::NoCaseStringLess> objects;
  std::set<std::string, memory_engine::NoCaseStringLess> metaproperties;
  LinkIndex linksFrom;  // by the name they start at
  LinkIndex linksTo;    // by the name they end at
};

}  // namespace sim
