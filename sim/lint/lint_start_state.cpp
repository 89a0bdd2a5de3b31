// The rules on what a level starts with: an item the player holds from the
// start, which was never taken; a trap with none of the archetypes it takes;
// a lock no step ever opens.
#include <algorithm>
#include <vector>

#include "sim/catalog/held_by_lock.h"
#include "sim/lint/lint_script_rules.h"
#include "sim/lint/lint_text.h"
#include "sim/lint/rules.h"

namespace sim {

namespace {

// What the script's entry says happens without a player: what also happens
// to an item the player holds from the start.
std::string WithoutThePlayer(const ScriptDescription& script) {
  for (const LookupUse& lookup : script.lookups) {
    if (lookup.kind == "object" && lookup.name == "Player" && lookup.needed) {
      return lookup.needed->consequence;
    }
  }
  return "it does nothing";
}

// Whether a step gives the item to the player during the level: it is taken then.
bool AStepGivesIt(const Level& level, const std::string& item, const std::string& player) {
  return std::any_of(level.steps.begin(), level.steps.end(), [&](const Step& step) {
    if (const auto* take = std::get_if<TakeAction>(&step.action)) {
      return SameName(take->item.value, item);
    }
    const auto* put = std::get_if<PutAction>(&step.action);
    return put != nullptr && SameName(put->item.value, item) && SameName(put->into.value, player);
  });
}

}  // namespace

void CheckItemStartsWithPlayer(const ScriptSite& site) {
  const ObjectDecl* player = site.world.Object("Player");
  if (player == nullptr || AStepGivesIt(site.world.Written(), site.object.name.value, player->name.value)) {
    return;
  }
  for (const auto& item : player->contains) {
    if (SameName(item.value, site.object.name.value)) {
      Report(site.diagnostics, Rule::ItemStartsWithPlayer, item.pos,
             site.on + ": " + site.object.name.value + " is in " + player->name.value +
                 "'s contains from the start, so the player never takes it and no \"Contained\" comes for it: " +
                 WithoutThePlayer(site.script) + "; take it out of contains and add a step with take = \"" +
                 site.object.name.value + "\"");
    }
  }
}

void CheckDisarmWithoutArchetype(const ScriptSite& site) {
  // Without a player the lack of one says more (no-player).
  if (site.world.Object("Player") == nullptr) {
    return;
  }
  std::vector<std::int32_t> ids;
  for (const LookupUse& lookup : site.script.lookups) {
    if (lookup.kind == "archetype") {
      ids.push_back(lookup.id);
    }
  }
  const auto& archetypes = site.world.Written().archetypes;
  const bool declared = std::any_of(archetypes.begin(), archetypes.end(), [&ids](const ArchetypeDecl& archetype) {
    return archetype.id && std::find(ids.begin(), ids.end(), archetype.id->value) != ids.end();
  });
  if (declared || ids.empty()) {
    return;
  }
  std::string listed;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    listed += (i == 0 ? "" : i + 1 == ids.size() ? " and " : ", ") + std::to_string(ids[i]);
  }
  Report(site.diagnostics, Rule::DisarmWithoutArchetype, site.pos,
         site.on + " takes only items descending from the archetypes with the ids " + listed +
             ", and the level declares none of them: \"TurnOn\" never takes anything; declare an [[archetype]] "
             "with id = " +
             std::to_string(ids.front()) + " (or another of them) and give the items it or an archetype under it");
}

void CheckLockedFromStart(const ScriptSite& site) {
  for (const HeldByLock& held : HeldForGood(site.world.Written(), site.object)) {
    if (held.script != &site.script) {
      continue;
    }
    Report(site.diagnostics, Rule::LockedFromStart, held.lock,
           HeldWords(site.object, held) + "; unlock it with a step (unlock = \"" + site.object.name.value +
               "\") before it is to act, or give it locked = false");
  }
}

}  // namespace sim
