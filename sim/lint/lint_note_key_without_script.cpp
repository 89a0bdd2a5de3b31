// The note-key-without-script rule: a design-note entry that a script of the
// catalog reads, on an object that carries no such script, so nothing reads it.
#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "sim/lint/lint_rules.h"
#include "sim/lint/lint_text.h"
#include "sim/lint/rules.h"
#include "sim/text/quoted.h"

namespace sim {

namespace {

bool Carries(const ObjectDecl& object, const std::vector<std::string>& scripts) {
  return std::any_of(object.scripts.begin(), object.scripts.end(), [&](const Located<std::string>& carried) {
    return std::any_of(scripts.begin(), scripts.end(),
                       [&](const std::string& script) { return SameName(script, carried.value); });
  });
}

// Whether a script on the object reads a key the entry answers, or would but
// for white space before '=': the note's own rules speak of it then.
bool ReadHere(const ObjectDecl& object, const Note& note, const sNoteEntry& entry) {
  const std::string trimmed = TrimEnd(note.Name(entry));
  for (const auto& name : object.scripts) {
    const ScriptDescription* script = FindScript(name.value);
    for (const NoteKeyUse& use : script != nullptr ? script->noteKeys : std::vector<NoteKeyUse>()) {
      if (note.Answers(entry, use.key) || SameName(use.key, trimmed)) {
        return true;
      }
    }
  }
  return false;
}

// The objects linked with this one, either way, that carry one of the scripts.
std::vector<std::string> LinkedCarriers(const World& world, const ObjectDecl& object,
                                        const std::vector<std::string>& scripts) {
  std::vector<std::string> carriers;
  for (const LinkDecl& link : world.Links()) {
    const bool from = SameName(link.from.value, object.name.value);
    if (!from && !SameName(link.to.value, object.name.value)) {
      continue;
    }
    const ObjectDecl* other = world.Object(from ? link.to.value : link.from.value);
    if (other != nullptr && other != &object && Carries(*other, scripts) &&
        std::find(carriers.begin(), carriers.end(), other->name.value) == carriers.end()) {
      carriers.push_back(other->name.value);
    }
  }
  return carriers;
}

}  // namespace

void CheckNoteKeysWithoutScript(const World& world, Diagnostics& diagnostics) {
  // The objects that share each note, which an archetype or metaproperty may give several.
  std::vector<std::vector<const ObjectDecl*>> sharing;
  std::map<std::pair<std::int32_t, std::int32_t>, std::size_t> byPlace;  // where a note is written: its group
  for (const ObjectDecl& object : world.Objects()) {
    if (!object.note) {
      continue;
    }
    const auto [at, added] =
        byPlace.emplace(std::make_pair(object.note->pos.line, object.note->pos.column), sharing.size());
    if (added) {
      sharing.emplace_back();
    }
    sharing[at->second].push_back(&object);
  }
  for (const std::vector<const ObjectDecl*>& group : sharing) {
    const ObjectDecl& first = *group.front();
    const Note note(*first.note, world.Source());
    std::vector<std::string> names;
    names.reserve(group.size());
    for (const ObjectDecl* object : group) {
      names.push_back(object->name.value);
    }
    const std::string on = group.size() == 1 ? first.name.value : "any of " + PlainList(names);
    for (const sNoteEntry& entry : note.Entries()) {
      const std::string key = note.Name(entry);
      const std::vector<std::string> readers = ScriptsReading(key);
      if (!entry.hasEquals || readers.empty() || std::any_of(group.begin(), group.end(), [&](const ObjectDecl* object) {
            return ReadHere(*object, note, entry);
          })) {
        continue;
      }
      const std::vector<std::string> carriers =
          group.size() == 1 ? LinkedCarriers(world, first, readers) : std::vector<std::string>();
      const std::string script = readers.size() == 1 ? "that script" : "one of those scripts";
      Report(diagnostics, Rule::NoteKeyWithoutScript, note.Pos(entry.nameBegin),
             "no script on " + on + " reads " + Quoted(key) + ", which " + PlainList(readers) +
                 (readers.size() == 1 ? " reads" : " read") + "; " +
                 (carriers.empty() ? "give " + (group.size() == 1 ? first.name.value : "them") + " " + script
                                   : "move it to the note of " + PlainList(carriers) + ", linked with " +
                                         first.name.value + ", or give " + first.name.value + " " + script));
    }
  }
}

}  // namespace sim
