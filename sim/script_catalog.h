// What each of the module's ten scripts takes and reads, as data in one
// place: `tolvane-sim scripts` prints it and level files are checked
// against it.
#pragma once

#include <string>
#include <vector>

namespace sim {

struct NoteKeyUse {
  std::string key;
  std::string defaultValue;  // what the script reads when the key is missing
  std::string unit;          // "ms", "count", "flag", ...
  std::string meaning;
};

struct LinkUse {
  std::string flavor;
  std::string direction;  // "from this object", "from the player's archetype", ...
  std::string data;       // the link data the script looks for; "" for any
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
  std::vector<std::string> messages;
  std::vector<NoteKeyUse> noteKeys;
  std::vector<LinkUse> links;
  std::vector<std::string> lookups;  // objects, archetypes, metaproperties by name or id
  std::vector<StoredUse> stored;
};

// In the order of the module's class table.
const std::vector<ScriptDescription>& ScriptCatalog();

std::vector<std::string> ScriptNames();

}  // namespace sim
