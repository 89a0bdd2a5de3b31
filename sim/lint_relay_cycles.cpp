// The relay-cycle wiring rule: loops of links that "TurnOn" goes round inside one delivery.
#include <algorithm>
#include <map>
#include <set>

#include "sim/lint_link_data.h"
#include "sim/lint_rules.h"

namespace sim {

namespace {

class RelayCycles {
public:
  RelayCycles(const World& world, Diagnostics& diagnostics)
      : world(world), diagnostics(diagnostics), edges(RelayEdges(world)) {}

  void Check() {
    for (const ObjectDecl& object : world.Objects()) {
      if (edges.count(&object) != 0 && marks[&object] == Mark::Unseen) {
        Visit(&object);
      }
    }
  }

private:
  enum class Mark { Unseen, OnPath, Done };

  // Objects whose scripts pass "TurnOn" or "TurnOff" on inside the delivery
  // that brought it, and the links they pass it along.
  static std::map<const ObjectDecl*, std::vector<const LinkDecl*>> RelayEdges(const World& world) {
    std::map<const ObjectDecl*, std::vector<const LinkDecl*>> edges;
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
          auto& out = edges[&object];
          for (const LinkDecl* link : world.LinksOf(object, use)) {
            if (Selectable(use, *link)) {
              out.push_back(link);
            }
          }
        }
      }
    }
    return edges;
  }

  // Depth first along the relay links, reporting each link that closes a loop.
  void Visit(const ObjectDecl* object) {
    marks[object] = Mark::OnPath;
    path.push_back(object);
    for (const LinkDecl* link : edges.at(object)) {
      const ObjectDecl* next = world.Object(link->to.value);
      if (next == nullptr || edges.count(next) == 0) {
        continue;
      }
      if (marks[next] == Mark::OnPath) {
        Report(std::vector<const ObjectDecl*>(std::find(path.begin(), path.end(), next), path.end()), *link);
      } else if (marks[next] == Mark::Unseen) {
        Visit(next);
      }
    }
    path.pop_back();
    marks[object] = Mark::Done;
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
    const std::string text = "\"TurnOn\" can go round " + round +
                             " inside one delivery: each relay calls the next until the module refuses to nest "
                             "deeper, and the relays past that are lost; break the loop";
    diagnostics.Add(Severity::Error, closing.pos, text, "relay-cycle");
  }

  const World& world;
  Diagnostics& diagnostics;
  const std::map<const ObjectDecl*, std::vector<const LinkDecl*>> edges;
  std::map<const ObjectDecl*, Mark> marks;
  std::vector<const ObjectDecl*> path;                // the objects the search is inside, outermost first
  std::set<std::vector<const ObjectDecl*>> reported;  // each loop reported, from its least object on
};

}  // namespace

void CheckRelayCycles(const World& world, Diagnostics& diagnostics) { RelayCycles(world, diagnostics).Check(); }

}  // namespace sim
