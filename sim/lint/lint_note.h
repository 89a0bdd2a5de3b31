// One object's design note: its entries read with the module's note functions, and where each byte is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/level/level.h"
#include "support/design_note_text.h"

namespace sim {

class World;

class Note {
public:
  // `source` is the level file's text, in which the note is looked for.
  Note(const Located<std::string>& note, const std::string& source);

  const std::vector<sNoteEntry>& Entries() const { return entries; }
  std::string Name(const sNoteEntry& entry) const { return note.value.substr(entry.nameBegin, entry.nameLength); }
  // The entry's text from its name on, without trailing white space.
  std::string Text(const sNoteEntry& entry) const;
  sNoteValue Value(const sNoteEntry& entry) const { return ReadNoteValue(note.value.c_str() + entry.valueBegin); }
  // The value's text from its first byte that is not white space on, without
  // trailing white space.
  std::string ValueText(const sNoteEntry& entry) const;
  bool Answers(const sNoteEntry& entry, const std::string& key) const {
    return entry.hasEquals && NoteNameBeginsKey(note.value.c_str() + entry.nameBegin, entry.nameLength, key.c_str());
  }
  // Whether "key=" is written somewhere in the note (blanks before '='
  // allowed), read as that key or not.
  bool Mentions(const std::string& key) const;
  // The entry that answers the key, as ParseParamInt finds it; null when none.
  const sNoteEntry* Answer(const std::string& key) const;

  // Where the note's byte at `offset` is written: inside a one-line string
  // without escapes its own column, else where the string starts.
  SourcePos Pos(std::size_t offset) const;

private:
  bool WrittenInPlace(const std::string& source) const;

  const Located<std::string>& note;
  std::vector<sNoteEntry> entries;
  bool inPlace = false;
};

// What a key of an object's note reads when the level starts: its value, or
// the quest variable's value at the start.
struct NoteReading {
  const sNoteEntry* entry = nullptr;  // null: the key is missing (or there is no note) and reads 0
  std::int32_t value = 0;
  std::string questVar;  // the quest variable it comes from, or ""
  SourcePos pos;         // where its value is written, else `fallback`
  // Missing, though "key=" is written in the note: the note's rules say why,
  // and nothing that follows from its reading 0 is worth saying.
  bool misread = false;
};

// The names of the catalog's scripts that read the key, spelled as written
// there, letter case aside.
std::vector<std::string> ScriptsReading(const std::string& key);

// `note` is null when the object has none.
NoteReading ReadAtStart(const World& world, const Note* note, const std::string& key, SourcePos fallback);

}  // namespace sim
