// What each of the module's ten scripts takes and reads, as data in one
// place: `tolvane-sim scripts` prints it and level files are checked
// against it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// Every key is read from the object's "DesignNote"; a value written as
// $name reads the quest variable of that name instead.
struct NoteKeyUse {
  std::string key;
  std::string defaultValue;  // what the script reads when the key is missing
  std::string unit;          // "ms", "count", "flag", ...
  std::string meaning;
};

struct LinkUse {
  std::string flavor;         // "" for links of any flavor
  std::string direction;      // "from this object", "from the player's archetype", ...
  std::string data;           // the link data the script looks for, letter case aside; "" for any
  bool dataIsNumber = false;  // the data is a whole number in decimal, chosen while the level runs
  std::string meaning;
};

// Something the script finds in the engine by its name or its id.
struct LookupUse {
  std::string kind;     // "object", "metaproperty", "archetype", "property" or "sound tags"
  std::string name;     // "" when looked up by id
  std::int32_t id = 0;  // archetypes by id; 0 when looked up by name
  std::string meaning;
};

// A timed message the script schedules to its own object, or answers when
// it comes back as "Timer".
struct TimerUse {
  std::string name;
  std::string meaning;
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
};

// In the order of the module's class table.
const std::vector<ScriptDescription>& ScriptCatalog();

std::vector<std::string> ScriptNames();

}  // namespace sim
