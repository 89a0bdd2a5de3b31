// The scripts' own rules: on their note values, their object and the player, and the validator's links.
#include "sim/lint/lint_script_rules.h"

#include <map>
#include <optional>
#include <vector>

#include "sim/lint/lint_link_data.h"
#include "sim/lint/rules.h"
#include "sim/text/quoted.h"

namespace sim {

namespace {

// The two values the repeat rules judge together, each with its entry, position and any quest
// variable it came from.
struct RepeatReadings {
  NoteReading repeat;
  NoteReading interval;
};

// TrapRelayRepeat's "repeat" and "interval" when the level starts; none when
// either is misread, which the note's rules say.
std::optional<RepeatReadings> ReadRepeat(const ScriptSite& site) {
  RepeatReadings readings{site.Read("repeat"), site.Read("interval")};
  // One misread key silences both repeat rules, even where the other key alone would give a
  // finding.
  if (readings.repeat.misread || readings.interval.misread) {
    return std::nullopt;
  }
  return readings;
}

// Each link the validator reads a number from, with whether "Validate" can
// choose it, in file order.
template <class Visit>
void ForEachTarget(const ScriptSite& site, Visit visit) {
  // Only uses whose data is a number count; the script's other links are passed over. Unselectable
  // links are visited too, so that one rule can report them and the other can leave them out.
  for (const LinkUse& use : site.script.links) {
    if (!use.dataIsNumber) {
      continue;
    }
    for (const LinkDecl* link : site.world.LinksOf(site.object, use)) {
      visit(*link, Selectable(use, *link));
    }
  }
}

}  // namespace

void CheckRelayRepeatNotPositive(const ScriptSite& site) {
  const std::optional<RepeatReadings> readings = ReadRepeat(site);
  if (!readings) {
    return;
  }
  const NoteReading& repeat = readings->repeat;
  // A missing entry is told apart from a written 0: there is no note position to point at, so the
  // finding goes where the object names the script.
  if (repeat.entry == nullptr) {
    Report(site.diagnostics, Rule::RelayRepeatNotPositive, site.pos,
           site.on + " has no \"repeat\" in its note: \"TurnOn\" does nothing; add repeat=N");
  } else if (repeat.value <= 0) {
    // A value read from a quest variable is only the value at the start, and a step may raise it
    // later, so the finding drops to a warning. A plain repeat=0 keeps the severity of the rule's
    // row.
    const bool variable = !repeat.questVar.empty();
    Report(site.diagnostics, Rule::RelayRepeatNotPositive,
           variable ? Severity::Warning : Row(Rule::RelayRepeatNotPositive).severity, repeat.pos,
           "\"repeat\" reads " + std::to_string(repeat.value) +
               (variable ? " from $" + repeat.questVar + " when the level starts" : std::string()) +
               ": \"TurnOn\" does nothing" + (variable ? " until a step sets it above 0" : std::string()) +
               "; make it 1 or more");
  }
}

void CheckRelayRepeatWithoutInterval(const ScriptSite& site) {
  const std::optional<RepeatReadings> readings = ReadRepeat(site);
  if (!readings) {
    return;
  }
  const NoteReading& repeat = readings->repeat;
  const NoteReading& interval = readings->interval;
  // A negative interval is note-time-negative's.
  if ((repeat.value > 1 || !repeat.questVar.empty()) && interval.value == 0) {
    Report(site.diagnostics, Rule::RelayRepeatWithoutInterval, interval.pos,
           (interval.entry == nullptr ? site.on + " has no \"interval\""
                                      : "\"interval\" reads " + std::to_string(interval.value)) +
               ": the relays of a series come as fast as the engine repeats timers; add interval=MS");
  }
}

void CheckRandomTimerBoundsReversed(const ScriptSite& site) {
  const NoteReading low = site.Read("min_time");
  const NoteReading high = site.Read("max_time");
  // Equal bounds pass, as they give a fixed delay: 500 and 500 is quiet, 500 and 200 is reported
  // at "min_time". A misread bound has no value worth comparing, so it ends the rule.
  if (!low.misread && !high.misread && low.value > high.value) {
    Report(site.diagnostics, Rule::RandomTimerBoundsReversed, low.pos,
           "\"min_time\" (" + std::to_string(low.value) + ") is above \"max_time\" (" + std::to_string(high.value) +
               "): the delay is drawn between them unswapped, which the game does not define; swap them");
  }
}

void CheckRandomTimerWithoutNote(const ScriptSite& site) {
  // Asks only whether there is a note at all; a note that lacks one of the keys is not this rule's
  // concern.
  if (site.note == nullptr) {
    Report(site.diagnostics, Rule::RandomTimerWithoutNote, site.pos,
           site.on +
               " has no design note: \"min_time\" and \"max_time\" read 0, so each \"TurnOn\" goes on with "
               "no delay; add note = \"min_time=MS;max_time=MS\" with the shortest and longest delay in ms");
  }
}

void CheckFrobInertNotADoor(const ScriptSite& site) {
  if (!site.object.door) {
    Report(site.diagnostics, Rule::FrobInertNotADoor, site.pos,
           site.on + ": " + site.object.name.value +
               " is no door (it has no \"door\" key), so its marked objects follow a door that never moves; "
               "give it door = \"closed\" or \"open\", or put the script on the door");
  }
}

void CheckRenderFlashPlayerWithoutArchetype(const ScriptSite& site) {
  const ObjectDecl* player = site.world.Object("Player");
  // With no player in the level this rule stays quiet, since there is no object to give an
  // archetype to.
  if (player != nullptr && !player->archetype) {
    Report(site.diagnostics, Rule::RenderFlashPlayerWithoutArchetype, site.pos,
           site.on + " borrows the flash of the player's archetype, and " + player->name.value +
               " has none: \"TurnOn\" does nothing; give " + player->name.value + " an archetype");
  }
}

void CheckValidatorUnselectableData(const ScriptSite& site) {
  ForEachTarget(site, [&site](const LinkDecl& link, bool selectable) {
    if (selectable) {
      return;
    }
    // Stays empty both when the link has no data and when its text has no plain form; either way
    // the advice at the end falls back to asking for the target's number.
    const std::string plain = link.data ? PlainFormOf(link.data->value) : std::string();
    Report(site.diagnostics, Rule::ValidatorUnselectableData, link.data ? link.data->pos : link.pos,
           (link.data ? "the data " + Quoted(link.data->value) + " of the link to " + link.to.value + " is no number"
                      : "the link to " + link.to.value + " has no data, so it carries no number") +
               " that \"Validate\" can choose (it is matched with the number written plainly, like \"3\" or "
               "\"-5\"): " +
               link.to.value + " never receives anything; " +
               (plain.empty() ? std::string("write the target's number") : "write " + Quoted(plain)));
  });
}

void CheckValidatorDuplicateNumber(const ScriptSite& site) {
  // Keyed by the data's text, which is how "Validate" matches it. Findings therefore come in text
  // order of the numbers, "10" before "9".
  std::map<std::string, std::vector<const LinkDecl*>> byNumber;
  ForEachTarget(site, [&byNumber](const LinkDecl& link, bool selectable) {
    if (selectable) {
      // Reading `data` without a test relies on `Selectable` refusing a numbered link that has
      // none.
      byNumber[link.data->value].push_back(&link);
    }
  });
  for (const auto& [number, links] : byNumber) {
    const LinkDecl* last = links.back();
    // Every link but the last gets its own finding. If links to A, B and C all carry "3", `last`
    // is C, and A and B are each reported against it; a number used once gives no turn of the
    // loop.
    for (std::size_t i = 0; i + 1 < links.size(); ++i) {
      Report(site.diagnostics, Rule::ValidatorDuplicateNumber, links[i]->data->pos,
             "the links to " + links[i]->to.value + " and to " + last->to.value + " (line " +
                 std::to_string(last->pos.line) + ") carry the same number " + number + ": only the last receives, " +
                 links[i]->to.value + " never does; give each target its own number");
    }
  }
}

}  // namespace sim
