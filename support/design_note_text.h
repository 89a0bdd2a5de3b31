// The text of a design note as the module reads it: its entries name=value
// separated by ';', whether an entry's name answers a key, and how a value
// text reads. Pure text work without the engine, shared by ParseParamInt and
// by tolvane-sim's lint so that both read a note the same way.
#pragma once

#include <cstddef>
#include <cstdint>

// One non-empty entry of a note. Offsets count from the start of the note.
struct sNoteEntry {
  std::size_t begin = 0;       // the entry's first byte (after a ';' or at the note's start)
  std::size_t end = 0;         // its ';', or the end of the note
  std::size_t nameBegin = 0;   // after the white space that starts the entry
  std::size_t nameLength = 0;  // bytes from nameBegin up to the first '='
  bool hasEquals = false;      // without '=' the entry has no name and answers no key
  std::size_t valueBegin = 0;  // just past the first '='; `end` when there is none
};

// The entries of a note in order. Runs of ';' give no empty entries; text
// before the first and after the last ';' are entries like the others.
class cNoteEntries {
public:
  explicit cNoteEntries(const char* note) : note(note) {}
  // Fills the next entry; false when none is left.
  bool Next(sNoteEntry& entry);

private:
  const char* note;
  std::size_t position = 0;
  bool done = false;
};

// Whether an entry's name begins the key (the key is at least as long), ASCII
// letters compared without regard to case. An empty name begins every key.
bool NoteNameBeginsKey(const char* name, std::size_t nameLength, const char* key);

// How the text after an entry's '=' reads. Offsets count from the start of
// that text; reading stops at the entry's ';' by itself.
struct sNoteValue {
  std::size_t start = 0;    // the first byte after leading white space
  bool isQuestVar = false;  // it begins with '$': a quest variable's value
  std::size_t questNameBegin = 0;
  std::size_t questNameLength = 0;  // 0: a lone '$', which reads 0 without asking the engine
  bool quoted = false;              // one leading '"' or '\'' was skipped
  bool hasDigits = false;           // false: the number reads 0
  bool clamped = false;             // beyond the signed 32-bit range, clamped by its sign
  std::int32_t number = 0;          // the decimal read, when not a quest variable
  std::size_t stop = 0;             // where reading stopped: past the digits, or past the quest name
};

sNoteValue ReadNoteValue(const char* value);
