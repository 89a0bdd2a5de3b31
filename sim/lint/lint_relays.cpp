/*
 * Walks every object's scripts and the link uses the catalog marks as relaying at once, and
 * gathers the links a relay can really choose, keyed by object.
 */
#include "sim/lint/lint_relays.h"

#include "sim/lint/lint_link_data.h"

namespace sim {

RelayLinks AtOnceRelays(const World& world, std::map<const ObjectDecl*, RelayChance>* chances) {
  RelayLinks relays;
  for (const ObjectDecl& object : world.Objects()) {
    for (const auto& name : object.scripts) {
      const ScriptDescription* script = FindScript(name.value);
      if (script == nullptr) {
        continue;
      }
      for (const LinkUse& use : script->links) {
        if (!use.relaysAtOnce) {
          continue;
        }
        if (chances != nullptr && use.relayChance != RelayChance::Always) {
          (*chances)[&object] = use.relayChance;
        }
        // Makes the entry even when no link qualifies, so a relaying object without targets is
        // still a key with an empty list.
        auto& out = relays[&object];
        for (const LinkDecl* link : world.LinksOf(object, use)) {
          if (Selectable(use, *link)) {
            out.push_back(link);
          }
        }
      }
    }
  }
  return relays;
}

}  // namespace sim
