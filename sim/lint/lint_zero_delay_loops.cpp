// The zero-delay-loop wiring rule: loops of relays that never end because a
// timer on the way waits no time.
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sim/lint/lint_relays.h"
#include "sim/lint/lint_rules.h"
#include "sim/lint/rules.h"

namespace sim {

namespace {

struct Relay {
  const LinkDecl* link;
  std::size_t to;  // the index of the object it reaches
};

// A TrapRandomTimer whose delay is 0 whatever it draws.
struct Undelayed {
  std::size_t object;
  SourcePos pos;      // where its bound is written, else where the script is named
  std::string reads;  // its bounds, in words
};

class ZeroDelayLoops {
public:
  ZeroDelayLoops(const World& world, Diagnostics& diagnostics)
      : world(world), diagnostics(diagnostics), relays(world.Objects().size()) {
    for (const auto& [object, links] : AtOnceRelays(world)) {
      relays[Index(*object)] = RelaysAlong(links);
    }
    for (const ObjectDecl& object : world.Objects()) {
      FindUndelayedTimer(object);
    }
  }

  void Check() {
    if (undelayed.empty()) {
      return;
    }
    FindComponents();
    std::set<std::size_t> reported;  // one loop for each knot of relays
    for (const Undelayed& timer : undelayed) {
      for (const Relay& relay : timed.at(timer.object)) {
        if (component[timer.object] == component[relay.to] && reported.insert(component[relay.to]).second) {
          Report(timer, relay);
        }
      }
    }
  }

private:
  std::size_t Index(const ObjectDecl& object) const { return static_cast<std::size_t>(&object - Objects().data()); }
  const std::vector<ObjectDecl>& Objects() const { return world.Objects(); }

  // The links that end at an object.
  std::vector<Relay> RelaysAlong(const std::vector<const LinkDecl*>& links) const {
    std::vector<Relay> along;
    for (const LinkDecl* link : links) {
      if (const ObjectDecl* to = world.Object(link->to.value)) {
        along.push_back(Relay{link, Index(*to)});
      }
    }
    return along;
  }

  // Bounds written as numbers, both 0 or less: the engine fires the timer at
  // the moment it is set. Bounds read from quest variables may change.
  void FindUndelayedTimer(const ObjectDecl& object) {
    for (const auto& name : object.scripts) {
      const ScriptDescription* script = FindScript(name.value);
      if (script == nullptr || script->name != "TrapRandomTimer") {
        continue;
      }
      std::optional<Note> note;
      if (object.note) {
        note.emplace(*object.note, world.Source());
      }
      const NoteReading low = ReadAtStart(world, note ? &*note : nullptr, "min_time", name.pos);
      const NoteReading high = ReadAtStart(world, note ? &*note : nullptr, "max_time", name.pos);
      // A bound misread from the note is reported as the note's slip alone.
      if (low.misread || high.misread || !low.questVar.empty() || !high.questVar.empty() || low.value > 0 ||
          high.value > 0) {
        return;
      }
      const std::size_t from = Index(object);
      std::vector<Relay>& out = timed[from];
      for (const LinkUse& use : script->links) {
        const std::vector<Relay> along = RelaysAlong(world.LinksOf(object, use));
        out.insert(out.end(), along.begin(), along.end());
      }
      relays[from].insert(relays[from].end(), out.begin(), out.end());
      undelayed.push_back(Undelayed{
          from, high.entry != nullptr ? high.pos : low.pos,
          "\"min_time\" and \"max_time\" read " + std::to_string(low.value) + " and " + std::to_string(high.value)});
      return;
    }
  }

  // The strongly connected parts of the relays (Tarjan's search, with its
  // path on the heap): a relay lies on a loop exactly when both its ends are
  // in the same part.
  void FindComponents() {
    constexpr std::size_t kUnseen = static_cast<std::size_t>(-1);
    const std::size_t count = Objects().size();
    std::vector<std::size_t> order(count, kUnseen);
    std::vector<std::size_t> least(count, 0);
    std::vector<bool> open(count, false);
    std::vector<std::size_t> held;  // objects not yet given a part
    component.assign(count, kUnseen);
    std::size_t visited = 0;
    std::size_t parts = 0;
    struct Place {
      std::size_t object;
      std::size_t nextRelay;
    };
    std::vector<Place> path;
    const auto enter = [&](std::size_t object) {
      order[object] = least[object] = visited++;
      held.push_back(object);
      open[object] = true;
      path.push_back(Place{object, 0});
    };
    for (std::size_t start = 0; start < count; ++start) {
      if (order[start] != kUnseen || relays[start].empty()) {
        continue;
      }
      enter(start);
      while (!path.empty()) {
        const std::size_t object = path.back().object;
        if (path.back().nextRelay < relays[object].size()) {
          const std::size_t next = relays[object][path.back().nextRelay++].to;
          if (order[next] == kUnseen) {
            enter(next);
          } else if (open[next]) {
            least[object] = std::min(least[object], order[next]);
          }
          continue;
        }
        if (least[object] == order[object]) {
          std::size_t member = kUnseen;
          while (member != object) {
            member = held.back();
            held.pop_back();
            open[member] = false;
            component[member] = parts;
          }
          ++parts;
        }
        path.pop_back();
        if (!path.empty()) {
          least[path.back().object] = std::min(least[path.back().object], least[object]);
        }
      }
    }
  }

  // The shortest way back from the relay's end to the timer, inside their part.
  std::vector<std::size_t> WayBack(std::size_t from, std::size_t to) const {
    std::map<std::size_t, std::size_t> cameFrom{{from, from}};
    std::vector<std::size_t> frontier{from};
    for (std::size_t at = 0; at < frontier.size() && cameFrom.count(to) == 0; ++at) {
      for (const Relay& relay : relays[frontier[at]]) {
        if (component[relay.to] == component[from] && cameFrom.emplace(relay.to, frontier[at]).second) {
          frontier.push_back(relay.to);
        }
      }
    }
    std::vector<std::size_t> way{to};
    while (way.back() != from) {
      way.push_back(cameFrom.at(way.back()));
    }
    return {way.rbegin(), way.rend()};
  }

  void Report(const Undelayed& timer, const Relay& relay) {
    std::string round = Objects()[timer.object].name.value;
    for (const std::size_t object : WayBack(relay.to, timer.object)) {
      round += " -> " + Objects()[object].name.value;
    }
    const std::string& name = Objects()[timer.object].name.value;
    sim::Report(diagnostics, Rule::ZeroDelayLoop, timer.pos,
                "\"TurnOn\" goes round " + round + " and never stops: the TrapRandomTimer on " + name +
                    " waits no time (" + timer.reads +
                    "), so the loop comes round again at the same moment, for ever; in the game it fires "
                    "every frame for the rest of the mission; give the timer a delay or break the loop");
  }

  const World& world;
  Diagnostics& diagnostics;
  std::vector<std::vector<Relay>> relays;           // by object: at once, and after a timer that waits no time
  std::map<std::size_t, std::vector<Relay>> timed;  // the relays after such a timer
  std::vector<Undelayed> undelayed;
  std::vector<std::size_t> component;  // by object: its strongly connected part
};

}  // namespace

void CheckZeroDelayLoops(const World& world, Diagnostics& diagnostics) { ZeroDelayLoops(world, diagnostics).Check(); }

}  // namespace sim
