/*
 * Builds an index of a level's names in the constructor and answers lookups from it. Each name
 * gets one entry, made by whichever of Define or Mention meets it first; a second definition, or a
 * mention as another kind, goes into the clashes and leaves the entry as it was. Entries hold
 * positions in the level's vectors, not pointers, so the index serves copies of the level too, as
 * long as those vectors keep their order.
 */
#include "sim/level/level_names.h"

namespace sim {

LevelNames::LevelNames(const Level& level) {
  for (std::size_t at = 0; at < level.archetypes.size(); ++at) {
    Define(level.archetypes[at].name, NameKind::Archetype, at);
  }
  for (std::size_t at = 0; at < level.metaproperties.size(); ++at) {
    Define(level.metaproperties[at].name, NameKind::Metaproperty, at);
  }
  for (std::size_t at = 0; at < level.objects.size(); ++at) {
    Define(level.objects[at].name, NameKind::Object, at);
  }
  for (const ArchetypeDecl& archetype : level.archetypes) {
    if (archetype.parent) {
      Mention(*archetype.parent, NameKind::Archetype);
    }
  }
  for (const ObjectDecl& object : level.objects) {
    if (object.archetype) {
      Mention(*object.archetype, NameKind::Archetype);
    }
    for (const auto& metaproperty : object.metaproperties) {
      Mention(metaproperty, NameKind::Metaproperty);
    }
  }
  // Done last, when the entries exist; an end that names nothing is skipped here, and a link from
  // a name to itself goes into both lists.
  for (std::size_t at = 0; at < level.links.size(); ++at) {
    if (const auto from = names.find(level.links[at].from.value); from != names.end()) {
      from->second.linksFrom.push_back(at);
    }
    if (const auto to = names.find(level.links[at].to.value); to != names.end()) {
      to->second.linksTo.push_back(at);
    }
  }
}

const LevelName* LevelNames::Find(std::string_view name) const {
  const auto found = names.find(name);
  return found != names.end() ? &found->second : nullptr;
}

const ObjectDecl* LevelNames::Object(const Level& level, std::string_view name) const {
  const LevelName* found = Find(name);
  // No test of `declaration` as in the two lookups below: objects enter only through Define with
  // an index, while Mention is used for archetypes and metaproperties.
  return found != nullptr && found->kind == NameKind::Object ? &level.objects.at(*found->declaration) : nullptr;
}

const ArchetypeDecl* LevelNames::Archetype(const Level& level, std::string_view name) const {
  const LevelName* found = Find(name);
  return found != nullptr && found->kind == NameKind::Archetype && found->declaration
             ? &level.archetypes.at(*found->declaration)
             : nullptr;
}

const MetapropertyDecl* LevelNames::Metaproperty(const Level& level, std::string_view name) const {
  const LevelName* found = Find(name);
  return found != nullptr && found->kind == NameKind::Metaproperty && found->declaration
             ? &level.metaproperties.at(*found->declaration)
             : nullptr;
}

void LevelNames::Define(const Located<std::string>& name, NameKind kind, std::optional<std::size_t> declaration) {
  const auto place = names.lower_bound(name.value);
  // lower_bound gives the first key not before the name; if the name is not before that key
  // either, the two are the same name in the map's order.
  if (place != names.end() && !names.key_comp()(name.value, place->first)) {
    clashes.push_back(NameClash{name, kind, true, place->second.kind, place->second.pos});
    return;
  }
  Add(place, name, kind).declaration = declaration;
}

void LevelNames::Mention(const Located<std::string>& name, NameKind kind) {
  const auto place = names.lower_bound(name.value);
  if (place == names.end() || names.key_comp()(name.value, place->first)) {
    Add(place, name, kind);
  } else if (place->second.kind != kind) {
    clashes.push_back(NameClash{name, kind, false, place->second.kind, place->second.pos});
  }
}

LevelName& LevelNames::Add(NameMap<LevelName>::const_iterator place, const Located<std::string>& name, NameKind kind) {
  // `place` must be the lower bound of a name not yet in the map: emplace_hint would return an
  // existing entry, and the lines below would overwrite it.
  LevelName& added = names.emplace_hint(place, name.value, LevelName{})->second;
  added.kind = kind;
  added.pos = name.pos;
  // Counted after the insertion: the first name gets 1 - 1 = 0.
  added.number = names.size() - 1;
  return added;
}

}  // namespace sim
