/*
 * Writes a fixed introduction for level designers and then one block per script, in catalog order.
 * PrintScripts hands each list of a description to Section together with a small function that
 * words one entry, and LinkWords and LookupWords supply the part before the colon for links and
 * lookups. Needs, rules, relay chances and the behavior while locked are not printed, so a fact a
 * designer must know belongs in a purpose or meaning text.
 */
#include "sim/catalog/scripts_listing.h"

#include "sim/catalog/script_catalog.h"
#include "sim/text/quoted.h"

namespace sim {

namespace {

std::string LinkWords(const LinkUse& link) {
  std::string words = (link.flavor.empty() ? "any flavor" : link.flavor) + " " + DirectionWords(link.direction);
  // Tested first because such a link leaves its data text empty and would otherwise read as if its
  // data did not matter.
  if (link.dataIsNumber) {
    words += ", data a whole number";
  } else if (!link.data.empty()) {
    words += ", data " + Quoted(link.data);
  }
  return words;
}

// An empty name means the lookup goes by id, giving for example "archetype -235".
std::string LookupWords(const LookupUse& lookup) {
  return lookup.kind + " " + (lookup.name.empty() ? std::to_string(lookup.id) : Quoted(lookup.name));
}

// A heading, then one indented line per entry; nothing when there are none.
template <class T, class Describe>
void Section(std::ostream& out, const char* heading, const std::vector<T>& entries, Describe describe) {
  // Leaves out the heading too, so a script without note keys goes straight from its messages to
  // its next filled section.
  if (entries.empty()) {
    return;
  }
  out << "  " << heading << '\n';
  for (const T& entry : entries) {
    out << "    " << describe(entry) << '\n';
  }
}

}  // namespace

void PrintScripts(std::ostream& out) {
  out << "Attach a script with scripts = [\"Name\"] on an [[object]]; give it parameters with\n"
         "note = \"key=value;key=value\". A value written as $name reads the quest variable of that name.\n"
         "Scripts and notes on an [[archetype]] or [[metaproperty]] are inherited by the objects below it:\n"
         "an object runs its own scripts, then its metaproperties', then its archetypes', each once, and\n"
         "reads its own note, else the nearest one it inherits.\n"
         "Names of messages, note keys and link data are read without regard to letter case.\n"
         "Several scripts on one object each receive every message, in the order of the list, and share its links\n"
         "and note; a script listed twice is attached once.\n\n";
  for (const ScriptDescription& script : ScriptCatalog()) {
    out << script.name << "\n  " << script.purpose << "\n";
    out << "  messages:";
    // The index tells the first name from the rest: a space before it, a comma before the others,
    // as in "messages: TurnOn, TurnOff".
    for (std::size_t i = 0; i < script.messages.size(); ++i) {
      out << (i == 0 ? " " : ", ") << script.messages[i];
    }
    out << '\n';
    Section(out, "design note:", script.noteKeys, [](const NoteKeyUse& key) {
      return key.key + " (default " + key.defaultValue + ", " + key.unit + "): " + key.meaning;
    });
    Section(out, "links:", script.links, [](const LinkUse& link) { return LinkWords(link) + ": " + link.meaning; });
    Section(out, "looks up:", script.lookups,
            [](const LookupUse& lookup) { return LookupWords(lookup) + ": " + lookup.meaning; });
    Section(out, "timers:", script.timers,
            [](const TimerUse& timer) { return Quoted(timer.name) + ": " + timer.meaning; });
    Section(out, "sends:", script.sends,
            [](const SendUse& send) { return Quoted(send.message) + " " + RouteWords(send) + ": " + send.meaning; });
    Section(out, "keeps in saved games:", script.stored,
            [](const StoredUse& stored) { return stored.className + " " + stored.variable + ": " + stored.meaning; });
    out << '\n';
  }
}

}  // namespace sim
