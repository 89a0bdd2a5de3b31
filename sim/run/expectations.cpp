/*
 * Judges expectations and words the outcome: messages, debug lines and effects against the
 * recorded trace, doors, locks, links and other states against the engine itself. CheckTrace picks
 * CheckMessage, CheckDebug or CheckEffect by the expectation's type; each hands a predicate and a
 * Telling to CheckOccurrence, which sets held and the account. State expectations take another
 * path: CheckTrace returns nullopt for them, and CheckState reads the engine as it stands at the
 * call.
 */
#include "sim/run/expectations.h"

#include <algorithm>
#include <functional>

#include "sim/level/door_states.h"
#include "sim/level/event_kinds.h"
#include "sim/level/value_text.h"
#include "sim/text/duration.h"
#include "sim/text/quoted.h"

namespace sim {

namespace {

using memory_engine::Value;

// "once", "3 times".
std::string Times(std::int64_t count) { return count == 1 ? "once" : std::to_string(count) + " times"; }

// The leading space lets the words follow straight on the description: 0 and 0 give " no time", 1
// and 1 " exactly once", 2 and 4 " 2 to 4 times".
std::string CountWords(const CountRange& count) {
  if (count.least == count.most) {
    return count.least == 0 ? " no time" : " exactly " + Times(count.least);
  }
  return " " + std::to_string(count.least) + " to " + Times(count.most);
}

// Builds the tail of an expectation's sentence, such as " exactly 3 times within 1s..2s". "never"
// without a window stands alone, while other timings without one add " at some time".
std::string TimingWords(const Timing& timing) {
  std::string words = timing.never ? " never" : timing.count ? CountWords(*timing.count) : "";
  if (!timing.window) {
    return timing.never ? words : words + " at some time";
  }
  // A window whose ends are equal is a single moment, so it reads "at" and not "within".
  if (timing.window->from == timing.window->to) {
    return words + " at " + FormatDuration(timing.window->from);
  }
  return words + " within " + FormatDuration(timing.window->from) + ".." + FormatDuration(timing.window->to);
}

// Both ends belong to the window, so a window with equal ends still accepts an event at exactly
// that time. Without a window every time counts.
bool InWindow(const Timing& timing, std::int64_t t) {
  return !timing.window || (t >= timing.window->from && t <= timing.window->to);
}

// "1.334s (from Lever #2), 2s and 3 more", one entry per event.
template <class Describe>
std::string List(const std::vector<const TraceEvent*>& events, Describe describe) {
  constexpr std::size_t kShown = 5;
  std::string list;
  for (std::size_t i = 0; i < events.size() && i < kShown; ++i) {
    list += (i == 0 ? "" : ", ") + describe(*events[i]);
  }
  // With 8 events the first 5 are described and " and 3 more" follows. The caller's order
  // therefore decides which ones are shown.
  if (events.size() > kShown) {
    list += " and " + std::to_string(events.size() - kShown) + " more";
  }
  return list;
}

// Keeps the trace's order. The pointers lead into the given vector, so it must outlive the result
// and must not be changed while they are in use.
std::vector<const TraceEvent*> Select(const std::vector<TraceEvent>& events,
                                      const std::function<bool(const TraceEvent&)>& keep) {
  std::vector<const TraceEvent*> selected;
  for (const TraceEvent& event : events) {
    if (keep(event)) {
      selected.push_back(&event);
    }
  }
  return selected;
}

// How an occurrence is told: "arrived"/"happened" and its negation, the
// words for one event, and what to say when nothing matched at all.
struct Telling {
  std::string verb;
  std::string negation;
  std::function<std::string(const TraceEvent&)> when;
  // Called by CheckOccurrence when no event of the whole trace matches, inside the window or
  // outside it, so its words may assume that.
  std::function<std::string()> nothingMatched;
};

// Whether events that match happened in the window (or never did), and
// otherwise what did happen instead.
ExpectationResult CheckOccurrence(std::string what, const Timing& timing, const std::vector<TraceEvent>& events,
                                  const std::function<bool(const TraceEvent&)>& matches, const Telling& telling) {
  ExpectationResult result;
  result.window = timing.window;
  result.never = timing.never;
  result.what = std::move(what) + TimingWords(timing);
  // Events that match and also lie in the window decide the verdict. Matches outside it are looked
  // up later, and just for the account.
  const auto inWindow =
      Select(events, [&](const TraceEvent& event) { return matches(event) && InWindow(timing, event.t); });
  const std::string itHappened = "it " + telling.verb + " at ";
  if (timing.count) {
    const auto found = static_cast<std::int64_t>(inWindow.size());
    result.found = found;
    // Both limits are inclusive: with 2 to 3 expected, a single match fails and the account reads
    // "it arrived once: at ...". A least of 0 lets an empty selection hold.
    result.held = found >= timing.count->least && found <= timing.count->most;
    if (found > 0) {
      result.account = "it " + telling.verb + " " + Times(found) + ": at " + List(inWindow, telling.when);
    } else if (const auto all = Select(events, matches); !all.empty()) {
      // No match fell in the window, but the trace has some elsewhere, so their times are told.
      // This can also be the account of an expectation that held, when the count allows zero.
      result.account = "it did not " + telling.negation + " then; it " + telling.verb + " at " +
                       List(all, telling.when) + " instead";
    } else {
      result.account = telling.nothingMatched();
    }
    return result;
  }
  if (timing.never) {
    // For "never" the verdict turns round: a match in the window is the failure, and the account
    // lists those matches. Matches outside the window neither count nor are mentioned.
    result.held = inWindow.empty();
    result.account = result.held ? "it did not " + telling.negation : itHappened + List(inWindow, telling.when);
    return result;
  }
  result.held = !inWindow.empty();
  if (result.held) {
    result.account = itHappened + List(inWindow, telling.when);
  } else if (const auto all = Select(events, matches); !all.empty()) {
    // A failure that has matches outside the window names their times, so a wrong window can be
    // told from an event that did not occur.
    result.account = itHappened + List(all, telling.when) + " instead";
  } else {
    result.account = telling.nothingMatched();
  }
  return result;
}

// How far in time an event lies from the window (0 inside it, or without one).
std::int64_t DistanceFrom(const Timing& timing, std::int64_t t) {
  if (!timing.window) {
    return 0;
  }
  // For a window from 2000 to 3000, a time of 1500 gives 500, 3200 gives 200 and 2500 gives 0.
  return t < timing.window->from ? timing.window->from - t : t > timing.window->to ? t - timing.window->to : 0;
}

// An account of the events that come nearest, the nearest in time first
// (those as near in their order), or `otherwise`.
std::string Nearest(std::vector<const TraceEvent*> nearest, const Timing& timing, const std::string& lead,
                    const std::function<std::string(const TraceEvent&)>& describe, const std::string& otherwise) {
  // Sorting comes before List because List shows just the first five. With a window of 10s..12s,
  // events at 3s, 9s and 13s come out as 9s, 13s, 3s; the tie keeps the trace's order. Without a
  // window all distances are 0 and nothing moves.
  std::stable_sort(nearest.begin(), nearest.end(), [&](const TraceEvent* a, const TraceEvent* b) {
    return DistanceFrom(timing, a->t) < DistanceFrom(timing, b->t);
  });
  return nearest.empty() ? otherwise : lead + List(nearest, describe);
}

}  // namespace

// Receiver and message name must match, the name without regard to case. Sender and data are
// compared just when the expectation gives them; left out, they accept anything.
bool IsExpectedMessage(const MessageExpectation& expected, const TraceEvent& event, const ObjectNames& names) {
  return event.kind == "message" && event.to == names.IdOf(expected.to.value) &&
         EqualNoCase(event.name.c_str(), expected.message.value.c_str()) &&
         (!expected.from || event.from == names.IdOf(expected.from->value)) &&
         (!expected.data || event.data == expected.data->value);
}

ExpectationResult CheckMessage(const MessageExpectation& expected, const std::vector<TraceEvent>& events,
                               const ObjectNames& names) {
  const ObjectId to = names.IdOf(expected.to.value);
  // Looser than the full match, since it ignores sender and data. When nothing matches in full,
  // the events found by this one differ from the expectation in exactly those two.
  const auto isMessageToReceiver = [&](const TraceEvent& event) {
    return event.kind == event_kind::kMessage && event.to == to &&
           EqualNoCase(event.name.c_str(), expected.message.value.c_str());
  };
  const auto matches = [&](const TraceEvent& event) { return IsExpectedMessage(expected, event, names); };
  Telling telling;
  telling.verb = "arrived";
  telling.negation = "arrive";
  telling.when = [&](const TraceEvent& event) {
    // The sender is left out when the expectation names one, as each match then has that sender
    // and the description already says so.
    return FormatDuration(event.t) + (expected.from ? "" : " from " + names.Label(event.from));
  };
  // Nothing matched: the same message with another sender or data, else
  // whatever the receiver did get.
  telling.nothingMatched = [&] {
    const auto received =
        Select(events, [&](const TraceEvent& event) { return event.kind == event_kind::kMessage && event.to == to; });
    // Two fallbacks nested: the inner Nearest is evaluated first and becomes the outer one's
    // `otherwise`. The account thus prefers the same message with another sender or data, then
    // other messages to the receiver, then the statement that it received none.
    return Nearest(
        Select(events, isMessageToReceiver), expected.timing,
        "no such message; " + Quoted(expected.message.value) + " did arrive at " + expected.to.value + " at ",
        [&](const TraceEvent& event) {
          const std::string data = ValueText(event.data);
          return FormatDuration(event.t) + " from " + names.Label(event.from) +
                 (data.empty() ? "" : " with data " + data);
        },
        Nearest(
            received, expected.timing,
            "no " + Quoted(expected.message.value) + " reached " + expected.to.value + "; it received ",
            [](const TraceEvent& event) { return Quoted(event.name) + " at " + FormatDuration(event.t); },
            expected.to.value + " received no message at all"));
  };
  return CheckOccurrence(Quoted(expected.message.value) + (expected.from ? " from " + expected.from->value : "") +
                             " to " + expected.to.value +
                             (expected.data ? " with data " + ValueText(expected.data->value) : ""),
                         expected.timing, events, matches, telling);
}

namespace {

// Debug lines and effects: nothing matched tells the nearest of the kind.
Telling TellingOfKind(const std::vector<TraceEvent>& events, const Timing& timing,
                      const std::function<bool(const TraceEvent&)>& related) {
  Telling telling;
  telling.verb = "happened";
  telling.negation = "happen";
  telling.when = [](const TraceEvent& event) { return FormatDuration(event.t) + " " + event.text; };
  // The trace and the timing are held by reference and must outlive the Telling. The predicate and
  // the wording are copied, because this function's own locals are gone by the time
  // CheckOccurrence calls the lambda.
  telling.nothingMatched = [&events, &timing, related, when = telling.when] {
    return Nearest(Select(events, related), timing, "it did not happen; the nearest were at ", when,
                   "nothing of the kind happened");
  };
  return telling;
}

}  // namespace

namespace {

// A text without its line breaks: a failure's debug line breaks before its
// detail ("Exception caught: \nvector"), which a level may write or not.
std::string Unbroken(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
  return text;
}

}  // namespace

ExpectationResult CheckDebug(const DebugExpectation& expected, const std::vector<TraceEvent>& events) {
  const auto isDebug = [](const TraceEvent& event) { return event.kind == event_kind::kDebug; };
  // Line breaks are removed from both sides before comparing, so "Exception caught: vector" finds
  // "Exception caught: \nvector". The text may be any part of the debug line, and case counts.
  const std::string text = Unbroken(expected.text.value);
  return CheckOccurrence(
      "a debug line with " + Quoted(expected.text.value), expected.timing, events,
      [&](const TraceEvent& event) { return isDebug(event) && Unbroken(event.name).find(text) != std::string::npos; },
      TellingOfKind(events, expected.timing, isDebug));
}

bool IsExpectedEffect(const EffectExpectation& expected, const TraceEvent& event, const ObjectNames& names) {
  // A field the expectation leaves out accepts any object.
  const auto is = [&](const std::optional<Located<std::string>>& name, ObjectId id) {
    return !name || id == names.IdOf(name->value);
  };
  // A link happens at both its ends.
  const bool link = event.kind == event_kind::kLinkCreated || event.kind == event_kind::kLinkDestroyed;
  // `object` is compared with the event's `to`, and for links with `from` as well; the
  // expectation's own `from` and `to` each stay bound to their one end. All the given fields must
  // agree at once.
  return event.kind == expected.kind.value &&
         (is(expected.object, event.to) || (link && is(expected.object, event.from))) &&
         is(expected.from, event.from) && is(expected.to, event.to) &&
         (!expected.name || EqualNoCase(event.name.c_str(), expected.name->value.c_str()));
}

ExpectationResult CheckEffect(const EffectExpectation& expected, const std::vector<TraceEvent>& events,
                              const ObjectNames& names) {
  // Ignores objects and names, so a failure can point to the nearest effects of the same kind
  // elsewhere in the level.
  const auto ofKind = [&](const TraceEvent& event) { return event.kind == expected.kind.value; };
  return CheckOccurrence(
      expected.kind.value + (expected.name ? " " + Quoted(expected.name->value) : "") +
          (expected.from ? " from " + expected.from->value : "") + (expected.to ? " to " + expected.to->value : "") +
          (expected.object ? " at " + expected.object->value : ""),
      expected.timing, events, [&](const TraceEvent& event) { return IsExpectedEffect(expected, event, names); },
      TellingOfKind(events, expected.timing, ofKind));
}

namespace {

// Answers what the check expects and what the engine holds, in words.
struct StateWords {
  // One overload for each kind of check, chosen by std::visit. They are const, yet fill in the
  // outcome through the `result` reference, and they assign `what` and `account` outright, so
  // anything to be added must come after the visit.
  const memory_engine::Engine& engine;
  const ObjectNames& names;
  ExpectationResult& result;

  ObjectId Id(const Located<std::string>& name) const { return names.IdOf(name.value); }

  void Compare(const std::string& expected, const std::string& found) const {
    result.held = expected == found;
    result.account = found;
  }

  void operator()(const DoorCheck& check) const {
    const std::int32_t state = engine.DoorState(Id(check.door));
    // A state without a name is reported by its number, "it is in state 7", which cannot equal the
    // expected words and so fails.
    const char* name = NameOfDoorState(state);
    result.what = "door " + check.door.value + " is " + check.state.value;
    Compare("it is " + check.state.value,
            "it is " + (name != nullptr ? std::string(name) : "in state " + std::to_string(state)));
  }
  void operator()(const LockedCheck& check) const {
    result.what = check.object.value + (check.locked ? " is locked" : " is unlocked");
    result.held = engine.IsLocked(Id(check.object)) == check.locked;
    result.account = engine.IsLocked(Id(check.object)) ? "it is locked" : "it is unlocked";
  }
  void operator()(const LinkCheck& check) const {
    // Links of the flavor between the two objects are fetched first, then those with other data
    // are dropped if the check gives data. What is left decides both the verdict and the number in
    // the account.
    auto links = engine.Links(check.flavor.value, Id(check.from), Id(check.to));
    links.erase(std::remove_if(
                    links.begin(), links.end(),
                    [&](const memory_engine::LinkInfo& link) { return check.data && link.data != check.data->value; }),
                links.end());
    result.what = std::string(check.exists ? "a " : "no ") + check.flavor.value + " link from " + check.from.value +
                  " to " + check.to.value + (check.data ? " with data " + Quoted(check.data->value) : "");
    // Holds when links remain and one is expected, or when none remain and none is expected.
    // Several links satisfy "a link" as well as one does.
    result.held = links.empty() != check.exists;
    result.account = links.empty() ? "there is none" : "there is " + std::to_string(links.size());
  }
  void operator()(const ContainsCheck& check) const {
    const ObjectId holder = engine.ContainerOf(Id(check.item));
    result.what = check.container.value + (check.exists ? " holds " : " does not hold ") + check.item.value;
    // A negative check holds when the item is in some other container as well as when it is in
    // none, for which the engine answers 0.
    result.held = (holder == Id(check.container)) == check.exists;
    result.account =
        holder == 0 ? check.item.value + " is in no container" : check.item.value + " is in " + names.Label(holder);
  }
  void operator()(const PropertyCheck& check) const {
    const auto value = engine.Property(Id(check.object), check.property.value);
    result.what = "property " + check.property.value + " of " + check.object.value +
                  (check.value ? " is " + ValueText(check.value->value) : " is absent");
    // An absent property is an empty optional, which equals no value, so a check for a value fails
    // on it. A check without a value asks for absence.
    result.held = check.value ? value == check.value->value : !value.has_value();
    result.account = value ? "it is " + ValueText(*value) : "it is absent";
  }
  void operator()(const MetapropertyCheck& check) const {
    const bool has = engine.HasMetaproperty(Id(check.object), Id(check.metaproperty));
    result.what =
        check.object.value + (check.exists ? " has " : " lacks ") + "metaproperty " + check.metaproperty.value;
    result.held = has == check.exists;
    result.account = has ? "it has it" : "it lacks it";
  }
  void operator()(const StoredCheck& check) const {
    const auto value = engine.Datum(Id(check.object), check.className.value, check.variable.value);
    result.what = check.className.value + "." + check.variable.value + " of " + check.object.value +
                  (check.value ? " is stored as " + std::to_string(check.value->value) : " is not stored");
    // The expected number is wrapped as a Value to compare it with what Datum returns; a missing
    // datum compares unequal.
    result.held = check.value ? value == Value(check.value->value) : !value.has_value();
    result.account = value ? "it is stored as " + ValueText(*value) : "nothing is stored";
  }
};

// The latest moment an expectation names.
struct Latest {
  // A state expectation without a moment of its own counts as 0.
  std::int64_t operator()(const StateExpectation& state) const { return state.at.value_or(0); }
  template <class Traced>
  std::int64_t operator()(const Traced& traced) const {
    // Serves messages, debug lines and effects alike. The window's end is the moment by which such
    // an expectation is settled; without a window it names no moment and gives 0.
    return traced.timing.window ? traced.timing.window->to : 0;
  }
};

}  // namespace

ExpectationResult CheckState(const StateExpectation& expected, const memory_engine::Engine& engine,
                             const ObjectNames& names) {
  ExpectationResult result;
  // The moment judged is the engine's present one; `expected.at` is not read here, so the caller
  // must have brought the engine to that time first.
  result.window = TimeWindow{engine.Now(), engine.Now()};
  std::visit(StateWords{engine, names, result}, expected.check);
  // The time is appended after the visit, since the overloads of StateWords overwrite both texts.
  result.what += " at " + FormatDuration(engine.Now());
  result.account += " at " + FormatDuration(engine.Now());
  return result;
}

std::int64_t LatestMoment(const Expected& expected) { return std::visit(Latest{}, expected); }

std::optional<ExpectationResult> CheckTrace(const Expected& expected, const std::vector<TraceEvent>& events,
                                            const ObjectNames& names) {
  struct Check {
    const std::vector<TraceEvent>& events;
    const ObjectNames& names;
    std::optional<ExpectationResult> operator()(const MessageExpectation& message) const {
      return CheckMessage(message, events, names);
    }
    std::optional<ExpectationResult> operator()(const DebugExpectation& debug) const {
      return CheckDebug(debug, events);
    }
    std::optional<ExpectationResult> operator()(const EffectExpectation& effect) const {
      return CheckEffect(effect, events, names);
    }
    // The trace cannot answer a state expectation, which needs the engine at its moment. The empty
    // result tells the caller to use CheckState for it.
    std::optional<ExpectationResult> operator()(const StateExpectation& /*unused*/) const { return std::nullopt; }
  };
  return std::visit(Check{events, names}, expected);
}

}  // namespace sim
