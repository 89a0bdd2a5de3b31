/*
 * Turns one expectation table of a level into an Expected value, or into nothing when a part it
 * needs is missing. ExpectKinds holds a row per kind; the level reader picks the row whose key the
 * table has, puts that key's text in `subject` and calls the row's `read`. The functions take
 * further keys from the shared Fields and report mistakes to the shared Diagnostics. Some mistakes
 * are reported while a value is still returned, so a caller has to look at the diagnostics as well
 * as at the result.
 */
#include "sim/level/expect_kinds.h"

#include <algorithm>

#include "sim/level/door_states.h"
#include "sim/level/event_kinds.h"
#include "sim/text/nearest.h"

namespace sim {

namespace {

// Conflicting keys are reported but a Timing still comes back, so the callers can go on and report
// other mistakes in the same table.
Timing ReadTiming(ExpectReading& reading) {
  Fields& fields = reading.fields;
  Timing timing;
  const auto at = fields.Time("at");
  timing.window = fields.Window("within");
  // Has to come before "at" is turned into a window below: after that, an "at" alone would look
  // like both keys.
  if (at && timing.window) {
    reading.diagnostics.Error(fields.KeyPos("within"), "give \"at\" or \"within\", not both");
  }
  if (at) {
    // A moment is a window with equal ends: at 1500 gives from = 1500 and to = 1500.
    timing.window = TimeWindow{at->value, at->value};
  }
  if (const auto never = fields.Bool("never")) {
    timing.never = never->value;
    // Only never = true clashes with "at" or "count"; never = false reads the same as leaving the
    // key out.
    if (at && never->value) {
      reading.diagnostics.Error(never->pos, "\"never\" goes with \"within\" or alone, not with \"at\"");
    }
  }
  timing.count = fields.Count("count");
  if (timing.count && timing.never) {
    reading.diagnostics.Error(fields.KeyPos("count"), "give \"count\" or \"never\", not both; never is count = 0");
  }
  return timing;
}

bool KnownEffect(const Located<std::string>& kind, Diagnostics& diagnostics) {
  const std::vector<std::string>& kinds = event_kind::EffectKinds();
  if (std::find(kinds.begin(), kinds.end(), kind.value) != kinds.end()) {
    return true;
  }
  std::string list;
  for (const std::string& known : kinds) {
    list += (list.empty() ? "" : ", ") + known;
  }
  diagnostics.Error(kind.pos, "no effect is called \"" + kind.value + "\"" + DidYouMean(kind.value, kinds) +
                                  "; the effects are " + list);
  return false;
}

// A flag that defaults to true, e.g. "exists".
bool FlagOr(const std::optional<Located<bool>>& flag, bool otherwise) { return flag ? flag->value : otherwise; }

// A check of a value needs the value unless it checks for its absence.
template <class T>
std::optional<T> RequiredUnlessAbsent(ExpectReading& reading, bool exists, std::optional<T> value) {
  // Has tells a missing key from one that is there but gave no value, so the latter is not called
  // missing as well.
  if (exists && !value && !reading.fields.Has("value")) {
    reading.diagnostics.Error(reading.fields.Pos(), reading.fields.What() + " needs a \"value\", or exists = false");
  }
  // The error makes ReadLevel refuse the level; the empty result lets the caller go on as for a
  // plain check of absence.
  if (!exists && value) {
    reading.diagnostics.Error(reading.fields.KeyPos("value"),
                              "a \"value\" cannot be checked with exists = false; remove one");
    return std::nullopt;
  }
  return value;
}

std::optional<Expected> ReadMessage(ExpectReading& reading) {
  auto to = reading.fields.Text("to", true);
  Timing timing = ReadTiming(reading);
  // "to" and the timing are read before this exit so that their mistakes are reported even without
  // a subject; "from" and "data" are read only after it.
  if (!reading.subject || !to) {
    return std::nullopt;
  }
  return MessageExpectation{*reading.subject, *to, reading.fields.Text("from"), reading.fields.Value("data"), timing};
}

std::optional<Expected> ReadDebug(ExpectReading& reading) {
  Timing timing = ReadTiming(reading);
  if (!reading.subject) {
    return std::nullopt;
  }
  return DebugExpectation{*reading.subject, timing};
}

std::optional<Expected> ReadEffect(ExpectReading& reading) {
  Timing timing = ReadTiming(reading);
  auto from = reading.fields.Text("from");
  auto to = reading.fields.Text("to");
  if (!reading.subject || !KnownEffect(*reading.subject, reading.diagnostics)) {
    return std::nullopt;
  }
  const std::string& kind = reading.subject->value;
  if ((from || to) && kind != event_kind::kLinkCreated && kind != event_kind::kLinkDestroyed) {
    reading.diagnostics.Error(reading.fields.KeyPos(from ? "from" : "to"),
                              "\"from\" and \"to\" are the ends of a link: they go with effect = \"" +
                                  std::string(event_kind::kLinkCreated) + "\" or \"" + event_kind::kLinkDestroyed +
                                  "\"; for " + kind + " give \"object\"");
    return std::nullopt;
  }
  // `object`, `name`, `from` and `to` share one type, so a swapped order would still compile; the
  // link's ends come after the timing because the struct declares them there.
  return EffectExpectation{
      *reading.subject, reading.fields.Text("object"), reading.fields.Text("name"), timing, from, to};
}

std::optional<StateCheck> ReadDoor(ExpectReading& reading) {
  const auto state = reading.fields.Text("state", true);
  if (state && !DoorStateNamed(state->value)) {
    std::string names;
    for (const DoorStateName& known : kDoorStates) {
      names += (names.empty() ? "\"" : ", \"") + std::string(known.name) + "\"";
    }
    reading.diagnostics.Error(state->pos, "\"state\" is one of " + names);
    return std::nullopt;
  }
  return reading.subject && state ? std::optional<StateCheck>(DoorCheck{*reading.subject, *state}) : std::nullopt;
}

std::optional<StateCheck> ReadLocked(ExpectReading& reading) {
  const auto value = reading.fields.Bool("value");
  return reading.subject ? std::optional<StateCheck>(LockedCheck{*reading.subject, FlagOr(value, true)}) : std::nullopt;
}

std::optional<StateCheck> ReadLink(ExpectReading& reading) {
  const bool exists = FlagOr(reading.fields.Bool("exists"), true);
  const auto from = reading.fields.Text("from", true);
  const auto to = reading.fields.Text("to", true);
  if (!reading.subject || !from || !to) {
    return std::nullopt;
  }
  // "data" is kept with exists = false too, unlike the "value" of a property check, which is
  // refused then.
  return LinkCheck{*reading.subject, *from, *to, reading.fields.Text("data"), exists};
}

std::optional<StateCheck> ReadContains(ExpectReading& reading) {
  const bool exists = FlagOr(reading.fields.Bool("exists"), true);
  const auto item = reading.fields.Text("item", true);
  if (!reading.subject || !item) {
    return std::nullopt;
  }
  return ContainsCheck{*reading.subject, *item, exists};
}

std::optional<StateCheck> ReadProperty(ExpectReading& reading) {
  const bool exists = FlagOr(reading.fields.Bool("exists"), true);
  const auto object = reading.fields.Text("object", true);
  auto value = RequiredUnlessAbsent(reading, exists, reading.fields.Value("value"));
  // A PropertyCheck has no `exists`: an empty value means absence. Without the last test, a value
  // that failed to be read would turn into a check that the property is absent.
  if (!reading.subject || !object || (exists && !value)) {
    return std::nullopt;
  }
  // The subject is the property, not the object, so it goes second; both are texts, and a swap
  // would compile.
  return PropertyCheck{*object, *reading.subject, value};
}

std::optional<StateCheck> ReadMetaproperty(ExpectReading& reading) {
  const bool exists = FlagOr(reading.fields.Bool("exists"), true);
  const auto object = reading.fields.Text("object", true);
  if (!reading.subject || !object) {
    return std::nullopt;
  }
  return MetapropertyCheck{*object, *reading.subject, exists};
}

std::optional<StateCheck> ReadStored(ExpectReading& reading) {
  const bool exists = FlagOr(reading.fields.Bool("exists"), true);
  const auto object = reading.fields.Text("object", true);
  const auto className = reading.fields.Text("class", true);
  auto value = RequiredUnlessAbsent(reading, exists, reading.fields.Int32("value"));
  if (!reading.subject || !object || !className || (exists && !value)) {
    return std::nullopt;
  }
  return StoredCheck{*object, *className, *reading.subject, value};
}

// A check of the engine's state, at "at" or at the end of the run.
ExpectKind State(const char* name, std::vector<std::string> companions,
                 std::optional<StateCheck> (*readCheck)(ExpectReading&)) {
  companions.emplace_back("at");
  // `readCheck` is captured by value since the lambda lives on in the row after this call has
  // returned.
  return ExpectKind{name, std::move(companions), [readCheck](ExpectReading& reading) -> std::optional<Expected> {
                      const auto at = reading.fields.Time("at");
                      auto check = readCheck(reading);
                      if (!check) {
                        return std::nullopt;
                      }
                      return StateExpectation{at ? std::optional(at->value) : std::nullopt, std::move(*check)};
                    }};
}

}  // namespace

const std::vector<ExpectKind>& ExpectKinds() {
  // Built on the first call and kept until the program ends, so pointers to rows stay good. A kind
  // is recognised by its key being in the table, so a row's name must not also be a companion key
  // of another row: such a table would count as two kinds. The companions must list each key the
  // row's function reads, or Allow would report it.
  static const std::vector<ExpectKind> kinds = {
      {"message", {"to", "from", "data", "at", "within", "never", "count"}, ReadMessage},
      {"debug", {"at", "within", "never", "count"}, ReadDebug},
      {"effect", {"object", "name", "from", "to", "at", "within", "never", "count"}, ReadEffect},
      State("door", {"state"}, ReadDoor),
      State("locked", {"value"}, ReadLocked),
      State("link", {"from", "to", "data", "exists"}, ReadLink),
      State("contains", {"item", "exists"}, ReadContains),
      State("property", {"object", "value", "exists"}, ReadProperty),
      State("metaproperty", {"object", "exists"}, ReadMetaproperty),
      State("stored", {"object", "class", "value", "exists"}, ReadStored),
  };
  return kinds;
}

}  // namespace sim
