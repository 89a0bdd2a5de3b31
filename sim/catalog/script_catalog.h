// What each of the module's ten scripts takes, reads and sends, as data in one
// place: `tolvane-sim scripts` prints it, `tolvane-sim lint` checks levels
// against it, and the simulator's tests check it against what the scripts
// ask the engine for when they run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/catalog/rule.h"

namespace sim {

// What the lint reports when a level lacks something a script needs.
struct Need {
  Rule rule;                // the lint rule that reports it, at its severity
  std::string consequence;  // what happens in the game then
  std::string remedy;       // what the designer does about it
};

// Every key is read from the object's "DesignNote"; a value written as
// $name reads the quest variable of that name instead.
struct NoteKeyUse {
  std::string key;
  std::string defaultValue;  // what the script reads when the key is missing
  std::string unit;          // "ms", "count", "flag", ...
  std::string meaning;
};

// Where a link the script reads runs, seen from the script's object.
enum class LinkDirection {
  FromThis,             // from this object to anything
  ToThis,               // from anything to this object
  FromPlayer,           // from the object named "Player"
  FromPlayerArchetype,  // from the player's archetype
  FromMarkedToThis,     // from each object this one marks back to this object
};

// Where a link runs, in words, `object` naming the script's object: "from
// this object", or "to it" as a lint finding says it.
std::string DirectionWords(LinkDirection direction, const std::string& object = "this object");

// Whether a script that relays at once passes a message on along a link.
enum class RelayChance {
  Always,          // every time
  OneTargetDrawn,  // to one of its targets, drawn at random
  OnARoll,         // only when a roll succeeds
};

struct LinkUse {
  std::string flavor;  // "" for links of any flavor
  LinkDirection direction = LinkDirection::FromThis;
  std::string data;           // the link data the script looks for, letter case aside; "" for any
  bool dataIsNumber = false;  // the data is a whole number in decimal, chosen while the level runs
  std::string meaning;
  std::optional<Need> needed;  // what the lint says when the object has no such link
  // "TurnOn" (and "TurnOff") go on along it inside the delivery that brought
  // them, so a loop of such links calls itself; with `relayChance`, whether
  // they go on is left to chance each time.
  bool relaysAtOnce = false;
  RelayChance relayChance = RelayChance::Always;
};

// Something the script finds in the engine by its name or its id.
struct LookupUse {
  std::string kind;     // "object", "metaproperty", "archetype", "property" or "sound tags"
  std::string name;     // "" when looked up by id
  std::int32_t id = 0;  // archetypes by id; 0 when looked up by name
  std::string meaning;
  std::optional<Need> needed;  // what the lint says when the level has none
};

// A timed message the script schedules to its own object, or answers when
// it comes back as "Timer".
struct TimerUse {
  std::string name;
  std::string meaning;
};

// How a message the script sends reaches its receivers.
enum class SendRoute {
  AlongLinks,     // along every link of `flavor` from this object
  ToOneLinked,    // to one object a link of `flavor` from this object leads to
  TimerToItself,  // scheduled to its own object, which gets it back from the engine as "Timer"
};

struct SendUse {
  std::string message;
  SendRoute route = SendRoute::AlongLinks;
  std::string flavor;  // of the links it goes along or to; "" for a timer
  // Passed on as it came, with its first sender: it never comes from this object.
  bool keepsSender = false;
  std::string meaning;  // when it is sent
  // Its data is always a whole number of the script's own (an integer, never a text).
  bool integerData = false;

  // Whether it comes from the script's object: a timer comes back from the
  // engine, and a forwarded message from whoever sent it first.
  bool FromItsObject() const { return route != SendRoute::TimerToItself && !keepsSender; }
};

struct StoredUse {
  std::string className;  // the stored key's class-name text
  std::string variable;
  std::string meaning;
};

struct ScriptDescription {
  std::string name;
  std::string purpose;
  std::vector<std::string> messages;  // in the order the script registers them
  std::vector<NoteKeyUse> noteKeys;
  std::vector<LinkUse> links;
  std::vector<LookupUse> lookups;
  std::vector<TimerUse> timers;
  std::vector<StoredUse> stored;
  std::vector<SendUse> sends;
  // Its own rules beyond what it needs, which the lint checks on every object it is on.
  std::vector<Rule> rules;
  // What it does while its object is locked, in words following its name
  // ("passes nothing on: it never relays"); "" when the lock does not hold it.
  std::string whileLocked{};
};

// How a send reaches its receivers, in words: "along its "ControlDevice"
// links", "to one of its "ScriptParams" targets, sender kept", "to itself as
// a timer".
std::string RouteWords(const SendUse& send);

// In the order of the module's class table.
const std::vector<ScriptDescription>& ScriptCatalog();

std::vector<std::string> ScriptNames();

// The description of a script by name, letter case aside; null when none.
const ScriptDescription* FindScript(const std::string& name);

}  // namespace sim
