// The what-each-script-needs rules: the links and names a script needs, and each script's own rules.
#include <map>

#include "sim/lint/lint_link_data.h"
#include "sim/lint/lint_rules.h"
#include "sim/text/quoted.h"

namespace sim {

namespace {

using Reading = NoteReading;

class ScriptNeeds {
public:
  ScriptNeeds(const World& world, const ObjectDecl& object, const PlacedScript& placed, const Note* note,
              Diagnostics& diagnostics)
      : world(world),
        object(object),
        script(*placed.script),
        pos(placed.pos),
        note(note),
        diagnostics(diagnostics),
        on(script.name + " on " + object.name.value) {}

  void Check() {
    CheckLinks();
    CheckLookups();
    if (script.name == "TrapRelayRepeat") {
      CheckRelayRepeat();
    } else if (script.name == "TrapRandomTimer") {
      CheckRandomTimer();
    } else if (script.name == "DoorFrobInert") {
      CheckFrobInert();
    } else if (script.name == "TrapRenderFlash") {
      CheckRenderFlash();
    } else if (script.name == "TolvaneValidator") {
      CheckValidator();
    }
  }

private:
  void Report(Severity severity, SourcePos at, const std::string& text, const std::string& rule) {
    diagnostics.Add(severity, at, text, rule);
  }

  void CheckLinks() {
    for (const LinkUse& use : script.links) {
      const bool nearlyMarked = CheckMarkData(world, object, script, use, diagnostics);
      if (!use.needed || !world.LinksOf(object, use).empty()) {
        continue;
      }
      const std::string lacking = on + " has no " + Quoted(use.flavor) + " link " +
                                  DirectionWords(use.direction, "it") +
                                  (use.data.empty() ? "" : " with the data " + Quoted(use.data));
      // A link that is nearly right says more than that none is there.
      if (!nearlyMarked &&
          !CheckNearlyRightLinks(world, object, use, lacking + " (" + use.needed->consequence + ")", diagnostics)) {
        Report(use.needed->severity, pos, lacking + ": " + use.needed->consequence + "; " + use.needed->remedy,
               use.needed->rule);
      }
    }
  }

  void CheckLookups() {
    for (const LookupUse& lookup : script.lookups) {
      if (!lookup.needed) {
        continue;
      }
      const bool metaproperty = lookup.kind == "metaproperty";
      if (metaproperty ? !world.HasMetaproperty(lookup.name) : world.Object(lookup.name) == nullptr) {
        Report(lookup.needed->severity, pos,
               on + " needs " + (metaproperty ? "a metaproperty" : "an object") + " named " + Quoted(lookup.name) +
                   ", and the level has none: " + lookup.needed->consequence + "; " + lookup.needed->remedy,
               lookup.needed->rule);
      }
    }
  }

  Reading Read(const std::string& key) const { return ReadAtStart(world, note, key, pos); }

  void CheckRelayRepeat() {
    const Reading repeat = Read("repeat");
    const Reading interval = Read("interval");
    if (repeat.misread || interval.misread) {
      return;
    }
    if (repeat.entry == nullptr) {
      Report(Severity::Error, pos, on + " has no \"repeat\" in its note: \"TurnOn\" does nothing; add repeat=N",
             "relay-repeat-not-positive");
    } else if (repeat.value <= 0) {
      const bool variable = !repeat.questVar.empty();
      Report(variable ? Severity::Warning : Severity::Error, repeat.pos,
             "\"repeat\" reads " + std::to_string(repeat.value) +
                 (variable ? " from $" + repeat.questVar + " when the level starts" : std::string()) +
                 ": \"TurnOn\" does nothing" + (variable ? " until a step sets it above 0" : std::string()) +
                 "; make it 1 or more",
             "relay-repeat-not-positive");
    }
    if ((repeat.value > 1 || !repeat.questVar.empty()) && interval.value <= 0) {
      Report(Severity::Warning, interval.pos,
             (interval.entry == nullptr ? on + " has no \"interval\""
                                        : "\"interval\" reads " + std::to_string(interval.value)) +
                 ": the relays of a series come as fast as the engine repeats timers; add interval=MS",
             "relay-repeat-without-interval");
    }
  }

  void CheckRandomTimer() {
    const Reading low = Read("min_time");
    const Reading high = Read("max_time");
    if (!low.misread && !high.misread && low.value > high.value) {
      Report(Severity::Warning, low.pos,
             "\"min_time\" (" + std::to_string(low.value) + ") is above \"max_time\" (" + std::to_string(high.value) +
                 "): the delay is drawn between them unswapped, which the game does not define; swap them",
             "random-timer-bounds-reversed");
    }
  }

  void CheckFrobInert() {
    if (!object.door) {
      Report(Severity::Warning, pos,
             on + ": " + object.name.value +
                 " is no door (it has no \"door\" key), so its marked objects follow a door that never moves; "
                 "give it door = \"closed\" or \"open\", or put the script on the door",
             "frob-inert-not-a-door");
    }
  }

  void CheckRenderFlash() {
    const ObjectDecl* player = world.Object("Player");
    if (player != nullptr && !player->archetype) {
      Report(Severity::Error, pos,
             on + " borrows the flash of the player's archetype, and " + player->name.value +
                 " has none: \"TurnOn\" does nothing; give " + player->name.value + " an archetype",
             "render-flash-player-without-archetype");
    }
  }

  void CheckValidator() {
    std::map<std::string, std::vector<const LinkDecl*>> byNumber;
    for (const LinkUse& use : script.links) {
      if (!use.dataIsNumber) {
        continue;
      }
      for (const LinkDecl* link : world.LinksOf(object, use)) {
        if (Selectable(use, *link)) {
          byNumber[link->data->value].push_back(link);
        } else {
          Unselectable(*link);
        }
      }
    }
    for (const auto& [number, links] : byNumber) {
      const LinkDecl* last = links.back();
      for (std::size_t i = 0; i + 1 < links.size(); ++i) {
        Report(Severity::Warning, links[i]->data->pos,
               "the links to " + links[i]->to.value + " and to " + last->to.value + " (line " +
                   std::to_string(last->pos.line) + ") carry the same number " + number + ": only the last receives, " +
                   links[i]->to.value + " never does; give each target its own number",
               "validator-duplicate-number");
      }
    }
  }

  void Unselectable(const LinkDecl& link) {
    const std::string plain = link.data ? PlainFormOf(link.data->value) : std::string();
    Report(Severity::Warning, link.data ? link.data->pos : link.pos,
           (link.data ? "the data " + Quoted(link.data->value) + " of the link to " + link.to.value + " is no number"
                      : "the link to " + link.to.value + " has no data, so it carries no number") +
               " that \"Validate\" can choose (it is matched with the number written plainly, like \"3\" or "
               "\"-5\"): " +
               link.to.value + " never receives anything; " +
               (plain.empty() ? std::string("write the target's number") : "write " + Quoted(plain)),
           "validator-unselectable-data");
  }

  const World& world;
  const ObjectDecl& object;
  const ScriptDescription& script;
  SourcePos pos;     // where the object names the script
  const Note* note;  // null when the object has none
  Diagnostics& diagnostics;
  std::string on;  // "Script on Object", as findings begin
};

}  // namespace

void CheckScriptNeeds(const World& world, const ObjectDecl& object, const PlacedScript& placed, const Note* note,
                      Diagnostics& diagnostics) {
  ScriptNeeds(world, object, placed, note, diagnostics).Check();
}

}  // namespace sim
