// Every name a level gives to objects, archetypes and metaproperties, found
// once when the level is read: what each names, where it was first written,
// and the links that start or end at it. The reader's checks, the lint and
// the world builder all look names up here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/level/level.h"
#include "sim/text/name_order.h"

namespace sim {

enum class NameKind { Object, Archetype, Metaproperty };

struct LevelName {
  NameKind kind = NameKind::Object;
  SourcePos pos;           // where it is defined, or first mentioned
  std::size_t number = 0;  // 0, 1, ... in the order the names were found
  // In level.objects, level.archetypes or level.metaproperties; none for an
  // archetype or metaproperty only mentioned.
  std::optional<std::size_t> declaration;
  std::vector<std::size_t> linksFrom;  // in level.links, in file order
  std::vector<std::size_t> linksTo;
};

// A name written again as a second definition, or mentioned as a kind other
// than the one it already is.
struct NameClash {
  Located<std::string> name;  // as written the second time
  NameKind kind;              // what the second place makes of it
  bool defined;               // a definition rather than a mention
  NameKind firstKind;
  SourcePos firstPos;
};

class LevelNames {
public:
  // Definitions come first (archetypes, metaproperties, objects), then the
  // archetypes and metaproperties that objects and parents mention, so a
  // name keeps the kind and place of its first definition.
  explicit LevelNames(const Level& level);

  // Null when the level has no such name.
  const LevelName* Find(std::string_view name) const;
  // Null when the level declares no object, archetype or metaproperty of
  // that name.
  const ObjectDecl* Object(const Level& level, std::string_view name) const;
  const ArchetypeDecl* Archetype(const Level& level, std::string_view name) const;
  const MetapropertyDecl* Metaproperty(const Level& level, std::string_view name) const;
  // Every name, as first written, in the order of names.
  const NameMap<LevelName>& All() const { return names; }
  const std::vector<NameClash>& Clashes() const { return clashes; }

private:
  void Define(const Located<std::string>& name, NameKind kind, std::optional<std::size_t> declaration);
  void Mention(const Located<std::string>& name, NameKind kind);
  LevelName& Add(NameMap<LevelName>::const_iterator place, const Located<std::string>& name, NameKind kind);

  NameMap<LevelName> names;
  std::vector<NameClash> clashes;
};

}  // namespace sim
