// The relay-cycle wiring rule: loops of links that "TurnOn" goes round inside one delivery.
#include <algorithm>
#include <map>
#include <set>

#include "framework/nested_delivery.h"
#include "sim/lint/lint_relays.h"
#include "sim/lint/lint_rules.h"
#include "sim/lint/rules.h"

namespace sim {

namespace {

class RelayCycles {
public:
  RelayCycles(const World& world, Diagnostics& diagnostics)
      : world(world), diagnostics(diagnostics), edges(AtOnceRelays(world, &chances)) {}

  void Check() {
    for (const ObjectDecl& object : world.Objects()) {
      if (edges.count(&object) != 0 && marks[&object] == Mark::Unseen) {
        Visit(&object);
      }
    }
  }

private:
  enum class Mark { Unseen, OnPath, Done };

  // Depth first along the relay links, reporting each link that closes a
  // loop. The path is kept on the heap: a chain may be as long as the level.
  void Visit(const ObjectDecl* start) {
    struct Place {
      const ObjectDecl* object;
      std::size_t nextLink;
    };
    std::vector<Place> stack;
    const auto enter = [&](const ObjectDecl* object) {
      marks[object] = Mark::OnPath;
      path.push_back(object);
      stack.push_back(Place{object, 0});
    };
    enter(start);
    while (!stack.empty()) {
      Place& place = stack.back();
      const std::vector<const LinkDecl*>& out = edges.at(place.object);
      if (place.nextLink == out.size()) {
        marks[place.object] = Mark::Done;
        path.pop_back();
        stack.pop_back();
        continue;
      }
      const LinkDecl* link = out[place.nextLink++];
      const ObjectDecl* next = world.Object(link->to.value);
      if (next == nullptr || edges.count(next) == 0) {
        continue;
      }
      if (marks[next] == Mark::OnPath) {
        Report(std::vector<const ObjectDecl*>(std::find(path.begin(), path.end(), next), path.end()), *link);
      } else if (marks[next] == Mark::Unseen) {
        enter(next);
      }
    }
  }

  // Each loop once, by whichever of its objects the search entered it.
  void Report(const std::vector<const ObjectDecl*>& cycle, const LinkDecl& closing) {
    std::vector<const ObjectDecl*> key = cycle;
    std::rotate(key.begin(), std::min_element(key.begin(), key.end()), key.end());
    if (!reported.insert(key).second) {
      return;
    }
    std::string round;
    for (const ObjectDecl* object : cycle) {
      round += object->name.value + " -> ";
    }
    round += cycle.front()->name.value;
    const std::string limit = std::to_string(kMaxCascadeRevisits);
    const std::string cut =
        "the module cuts it with the debug line \"Relay loop begun by #ID stopped, not delivered: TurnOn\"";
    const std::string chance = Chance(cycle);
    if (chance.empty()) {
      sim::Report(diagnostics, Rule::RelayCycle, closing.pos,
                  "\"TurnOn\" goes round " + round +
                      " inside one delivery and never stops by itself: once it has come back " + limit + " times " +
                      cut + ", and the relays past that are lost; break the loop");
      return;
    }
    sim::Report(diagnostics, Rule::RelayCycle, Severity::Warning, closing.pos,
                "\"TurnOn\" can go round " + round + " inside one delivery until " + chance +
                    ": it ends by chance, mostly within a few turns, but should it come back " + limit + " times " +
                    cut + "; break the loop unless each turn is meant");
  }

  // How the loop may end by itself, in words; empty when it cannot.
  std::string Chance(const std::vector<const ObjectDecl*>& cycle) const {
    for (const ObjectDecl* object : cycle) {
      const auto chance = chances.find(object);
      if (chance == chances.end()) {
        continue;
      }
      if (chance->second == RelayChance::OnARoll) {
        return "a roll of " + object->name.value + " fails";
      }
      if (chance->second == RelayChance::OneTargetDrawn && HasWayOut(object)) {
        return object->name.value + " draws a target that does not lead back";
      }
    }
    return {};
  }

  // True when one of the object's relay targets leads nowhere back to it.
  bool HasWayOut(const ObjectDecl* object) const {
    for (const LinkDecl* link : edges.at(object)) {
      if (!LeadsTo(world.Object(link->to.value), object)) {
        return true;
      }
    }
    return false;
  }

  // True when "TurnOn" passed on at `from` can reach `to` inside the delivery.
  bool LeadsTo(const ObjectDecl* from, const ObjectDecl* to) const {
    std::set<const ObjectDecl*> seen;
    std::vector<const ObjectDecl*> pending = {from};
    while (!pending.empty()) {
      const ObjectDecl* object = pending.back();
      pending.pop_back();
      if (object == to) {
        return true;
      }
      const auto out = edges.find(object);
      if (object == nullptr || out == edges.end() || !seen.insert(object).second) {
        continue;
      }
      for (const LinkDecl* link : out->second) {
        pending.push_back(world.Object(link->to.value));
      }
    }
    return false;
  }

  const World& world;
  Diagnostics& diagnostics;
  std::map<const ObjectDecl*, RelayChance> chances;  // filled with the edges
  const RelayLinks edges;
  std::map<const ObjectDecl*, Mark> marks;
  std::vector<const ObjectDecl*> path;                // the objects the search is inside, outermost first
  std::set<std::vector<const ObjectDecl*>> reported;  // each loop reported, from its least object on
};

}  // namespace

void CheckRelayCycles(const World& world, Diagnostics& diagnostics) { RelayCycles(world, diagnostics).Check(); }

}  // namespace sim
