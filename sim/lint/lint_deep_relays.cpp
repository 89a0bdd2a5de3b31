// The relay-deeper-than-game wiring rule: paths of relays made inside one
// delivery that nest deeper than the game's stack, by its estimate, allows.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sim/catalog/game_nesting.h"
#include "sim/lint/lint_relays.h"
#include "sim/lint/lint_rules.h"
#include "sim/lint/rules.h"

namespace sim {

namespace {

class DeepRelays {
public:
  DeepRelays(const World& world, Diagnostics& diagnostics)
      : world(world), diagnostics(diagnostics), edges(AtOnceRelays(world)) {}

  void Check() {
    std::set<const ObjectDecl*> reached;  // by a relay from another object
    for (const auto& [object, links] : edges) {
      Measure(object);
      for (const LinkDecl* link : links) {
        if (const ObjectDecl* to = world.Object(link->to.value); to != object) {
          reached.insert(to);
        }
      }
    }
    for (const ObjectDecl& object : world.Objects()) {
      const auto depth = deepest.find(&object);
      if (depth != deepest.end() && reached.count(&object) == 0 && depth->second.relays > kGameNestingEstimate) {
        Report(object, depth->second.relays);
      }
    }
  }

private:
  // The most relays nested below an object's scripts, and where they go.
  struct Depth {
    std::int32_t relays = 0;
    const ObjectDecl* next = nullptr;  // the first object of that path
  };

  // Depth first, with the path on the heap: a chain may be as long as the
  // level. A link that closes a loop is left to the relay-cycle rule.
  void Measure(const ObjectDecl* start) {
    if (deepest.count(start) != 0) {
      return;
    }
    struct Place {
      const ObjectDecl* object;
      std::size_t nextLink;
    };
    std::vector<Place> stack = {Place{start, 0}};
    std::set<const ObjectDecl*> onPath = {start};
    while (!stack.empty()) {
      Place& place = stack.back();
      const std::vector<const LinkDecl*>& out = edges.at(place.object);
      if (place.nextLink == out.size()) {
        Depth depth;
        for (const LinkDecl* link : out) {
          const ObjectDecl* to = world.Object(link->to.value);
          const auto below = deepest.find(to);
          const std::int32_t relays = 1 + (below != deepest.end() ? below->second.relays : 0);
          if (to != nullptr && onPath.count(to) == 0 && relays > depth.relays) {
            depth = Depth{relays, to};
          }
        }
        deepest[place.object] = depth;
        onPath.erase(place.object);
        stack.pop_back();
        continue;
      }
      const ObjectDecl* to = world.Object(out[place.nextLink++]->to.value);
      if (to != nullptr && edges.count(to) != 0 && deepest.count(to) == 0 && onPath.insert(to).second) {
        stack.push_back(Place{to, 0});
      }
    }
  }

  void Report(const ObjectDecl& first, std::int32_t relays) {
    const ObjectDecl* last = &first;
    for (auto depth = deepest.find(last); depth != deepest.end() && depth->second.next != nullptr;
         depth = deepest.find(last)) {
      last = depth->second.next;
    }
    sim::Report(diagnostics, Rule::RelayDeeperThanGame, first.name.pos,
                "\"TurnOn\" passed on at " + first.name.value + " goes " + std::to_string(relays) +
                    " relays deep inside one delivery, down to " + last->name.value + "; " + GameNestingWords() +
                    ", and prints \"Relays begun by #ID nested too deeply for the stack left, not delivered: "
                    "TurnOn\"; break the chain with a TrapRandomTimer, which relays after the delivery");
  }

  const World& world;
  Diagnostics& diagnostics;
  const RelayLinks edges;
  std::map<const ObjectDecl*, Depth> deepest;
};

}  // namespace

void CheckDeepRelays(const World& world, Diagnostics& diagnostics) { DeepRelays(world, diagnostics).Check(); }

}  // namespace sim
