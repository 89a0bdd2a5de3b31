/*
 * Writes the script catalog as indented text, one block per script in catalog order, each closed
 * by a blank line.
 */
#include "sim/scripts_listing.h"

#include "sim/script_catalog.h"

namespace sim {

void PrintScripts(std::ostream& out) {
  for (const ScriptDescription& script : ScriptCatalog()) {
    out << script.name << "\n  " << script.purpose << "\n";
    out << "  messages:";
    for (const std::string& message : script.messages) {
      out << ' ' << message;
    }
    out << '\n';
    for (const NoteKeyUse& key : script.noteKeys) {
      out << "  design note " << key.key << " (default " << key.defaultValue << ", " << key.unit << "): " << key.meaning
          << '\n';
    }
    for (const LinkUse& link : script.links) {
      // Data appears only when the entry names some, as in: link ScriptParams from this object,
      // data "Unlink". Links with any data or a number chosen at run time print without that part.
      out << "  link " << link.flavor << ' ' << link.direction
          << (link.data.empty() ? "" : ", data \"" + link.data + "\"") << ": " << link.meaning << '\n';
    }
    for (const std::string& lookup : script.lookups) {
      out << "  looks up " << lookup << '\n';
    }
    for (const StoredUse& stored : script.stored) {
      out << "  keeps " << stored.className << '.' << stored.variable << ": " << stored.meaning << '\n';
    }
    out << '\n';
  }
}

}  // namespace sim
