// A level as the generator builds it, written out as a level file. Only
// what the generator needs: names, scripts, notes, links and steps given as
// their TOML keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace generator {

struct Archetype {
  std::string name;
  std::optional<std::int32_t> id;
};

struct Object {
  std::string name;
  std::string archetype;  // "" none
  std::vector<std::string> scripts;
  std::string note;  // "" none
  bool locked = false;
  std::string door;  // "", "closed" or "open"
  std::vector<std::string> contains;
  std::vector<std::string> metaproperties;
};

struct Link {
  std::string flavor;
  std::string from;
  std::string to;
  std::optional<std::string> data;
};

// A step's action as its TOML lines, e.g. `send = "TurnOn"` and `to = "Lamp"`.
struct Step {
  std::int64_t at = 0;  // ms
  std::vector<std::string> action;
};

struct Level {
  std::uint32_t seed = 0;
  std::int64_t until = 0;  // ms
  std::vector<std::pair<std::string, std::int32_t>> quest;
  std::vector<std::string> metaproperties;
  std::vector<Archetype> archetypes;
  std::vector<Object> objects;
  std::vector<Link> links;
  std::vector<Step> steps;
};

// The level file. Times are written in the several ways a designer writes
// them, chosen by the time itself.
std::string Toml(const Level& level);

// A TOML string with its quotes.
std::string Quoted(const std::string& text);

}  // namespace generator
