/*
 * Writes a level held in memory as the TOML text of a level file. Toml goes through the level's
 * parts in a fixed order, top-level keys first and then one table for each entry, and passes names
 * through Quoted and times through Time. Optional parts are left out when they are empty or unset.
 * The spelling of a time depends on its value alone, so the same level gives the same text again.
 */
#include "tests/sim/generator/generated_level.h"

#include <sstream>

namespace generator {

namespace {

std::string List(const std::vector<std::string>& names) {
  std::string list = "[";
  for (std::size_t i = 0; i < names.size(); ++i) {
    list += (i == 0 ? "" : ", ") + Quoted(names[i]);
  }
  return list + "]";
}

// Whole seconds as "3s", whole minutes as "2min", a few as a bare number of
// ms, the rest as "1250ms" or "1.25s".
std::string Time(std::int64_t ms) {
  // Zero is a multiple of a minute too; it is kept out here and comes out as "0s" below.
  if (ms % 60000 == 0 && ms != 0) {
    return Quoted(std::to_string(ms / 60000) + "min");
  }
  if (ms % 1000 == 0) {
    return Quoted(std::to_string(ms / 1000) + "s");
  }
  // The remainder by 3 spreads the spellings over the values: 1500 is written bare, 1250 as
  // "1250ms" and 2050 as "2.05s".
  switch (ms % 3) {
    case 0:
      return std::to_string(ms);
    case 1: {
      // Adding 1000 keeps the leading zeros: for 2050, 1050 loses its first digit to give "050",
      // then "05". The loop stops at a digit other than zero, since whole seconds have returned
      // above.
      std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
      while (fraction.back() == '0') {
        fraction.pop_back();
      }
      return Quoted(std::to_string(ms / 1000) + "." + fraction + "s");
    }
    default:
      return Quoted(std::to_string(ms) + "ms");
  }
}

}  // namespace

// Only quotes and backslashes are escaped, so the text must hold no line break, which a TOML
// string of this kind does not allow.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
    }
    quoted += c;
  }
  return quoted + "\"";
}

std::string Toml(const Level& level) {
  std::ostringstream out;
  out << "# Generated from seed " << level.seed << ".\n";
  // These keys come before any header, because TOML would count them into the table opened last.
  out << "seed = " << level.seed << "\nuntil = " << Time(level.until) << "\n";
  if (!level.metaproperties.empty()) {
    out << "metaproperties = " << List(level.metaproperties) << "\n";
  }
  if (!level.quest.empty()) {
    out << "\n[quest]\n";
    for (const auto& [name, value] : level.quest) {
      out << name << " = " << value << "\n";
    }
  }
  for (const Archetype& archetype : level.archetypes) {
    out << "\n[[archetype]]\nname = " << Quoted(archetype.name) << "\n";
    if (archetype.id) {
      out << "id = " << *archetype.id << "\n";
    }
  }
  for (const Object& object : level.objects) {
    out << "\n[[object]]\nname = " << Quoted(object.name) << "\n";
    if (!object.archetype.empty()) {
      out << "archetype = " << Quoted(object.archetype) << "\n";
    }
    if (!object.scripts.empty()) {
      out << "scripts = " << List(object.scripts) << "\n";
    }
    if (!object.note.empty()) {
      out << "note = " << Quoted(object.note) << "\n";
    }
    if (object.locked) {
      out << "locked = true\n";
    }
    if (!object.door.empty()) {
      out << "door = " << Quoted(object.door) << "\n";
    }
    if (!object.contains.empty()) {
      out << "contains = " << List(object.contains) << "\n";
    }
    if (!object.metaproperties.empty()) {
      out << "metaproperties = " << List(object.metaproperties) << "\n";
    }
  }
  for (const Link& link : level.links) {
    out << "\n[[link]]\nflavor = " << Quoted(link.flavor) << "\nfrom = " << Quoted(link.from)
        << "\nto = " << Quoted(link.to) << "\n";
    // Presence decides here, not content: data set to an empty text is still written, as data =
    // "".
    if (link.data) {
      out << "data = " << Quoted(*link.data) << "\n";
    }
  }
  for (const Step& step : level.steps) {
    out << "\n[[step]]\nat = " << Time(step.at) << "\n";
    // Action lines go out as they are, so whoever fills them in has already quoted their values.
    for (const std::string& line : step.action) {
      out << line << "\n";
    }
  }
  return out.str();
}

}  // namespace generator
