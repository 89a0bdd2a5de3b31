// One object's design note: its entries read with the module's note functions, and where each byte is written.
#include "sim/lint/lint_note.h"

#include "sim/catalog/script_catalog.h"
#include "sim/lint/lint_text.h"
#include "sim/lint/lint_world.h"

namespace sim {

// The note is kept by reference and entries hold offsets into its text, so the note must outlive
// this object and stay unchanged.
Note::Note(const Located<std::string>& note, const std::string& source) : note(note) {
  cNoteEntries walk(note.value.c_str());
  sNoteEntry entry;
  while (walk.Next(entry)) {
    entries.push_back(entry);
  }
  inPlace = WrittenInPlace(source);
}

std::string Note::Text(const sNoteEntry& entry) const {
  return TrimEnd(note.value.substr(entry.nameBegin, entry.end - entry.nameBegin));
}

std::string Note::ValueText(const sNoteEntry& entry) const {
  // Value gives start relative to valueBegin, while entry.end counts from the beginning of the
  // note, so the two are brought to one base first.
  const std::size_t start = entry.valueBegin + Value(entry).start;
  return TrimEnd(note.value.substr(start, entry.end - start));
}

bool Note::Mentions(const std::string& key) const {
  // Every offset is tried, so a key inside a longer word counts too: "xmin_time=5" mentions
  // min_time. The bound also ends the loop at once when the key is longer than the note.
  for (std::size_t at = 0; at + key.size() <= note.value.size(); ++at) {
    if (!EqualNoCase(note.value.substr(at, key.size()).c_str(), key.c_str())) {
      continue;
    }
    std::size_t after = at + key.size();
    while (after < note.value.size() && IsSpace(note.value[after])) {
      ++after;
    }
    if (after < note.value.size() && note.value[after] == '=') {
      return true;
    }
  }
  return false;
}

const sNoteEntry* Note::Answer(const std::string& key) const {
  // The first entry in note order wins. The pointer leads into entries and is valid as long as
  // this Note; NoteRules also uses it as a map key.
  for (const sNoteEntry& entry : entries) {
    if (Answers(entry, key)) {
      return &entry;
    }
  }
  return nullptr;
}

SourcePos Note::Pos(std::size_t offset) const {
  if (!inPlace) {
    return note.pos;
  }
  // The extra 1 steps over the opening quote. Columns count characters, not bytes: with the quote
  // at column 8, the '=' of "é=1" is at offset 2 but column 10, as the second byte of é adds
  // nothing.
  std::int32_t column = note.pos.column + 1;
  for (std::size_t i = 0; i < offset && i < note.value.size(); ++i) {
    if (!IsContinuationByte(note.value[i])) {
      ++column;
    }
  }
  return SourcePos{note.pos.line, column};
}

// Whether the note stands in the source as it reads, on one line between
// quotes, so that its bytes can be pointed at one by one.
bool Note::WrittenInPlace(const std::string& source) const {
  // The parsed value is compared with the raw source, so an escape makes them differ and Pos falls
  // back to the start of the string.
  const std::size_t at = OffsetOf(source, note.pos);
  if (at == std::string::npos || (source[at] != '"' && source[at] != '\'')) {
    return false;
  }
  const char quote = source[at];
  const std::size_t textStart = at + 1;
  // The length test comes before the closing quote is indexed. The last condition keeps an empty
  // value opened by three double quotes from passing as a one-line "" followed by a quote.
  return source.compare(textStart, note.value.size(), note.value) == 0 &&
         textStart + note.value.size() < source.size() && source[textStart + note.value.size()] == quote &&
         note.value.find('\n') == std::string::npos && !(note.value.empty() && source.compare(at, 3, "\"\"\"") == 0);
}

std::vector<std::string> ScriptsReading(const std::string& key) {
  std::vector<std::string> readers;
  for (const ScriptDescription& script : ScriptCatalog()) {
    for (const NoteKeyUse& use : script.noteKeys) {
      if (SameName(use.key, key)) {
        readers.push_back(script.name);
      }
    }
  }
  return readers;
}

// A key that no entry answers reads 0 at the fallback place, and misread then tells a key that is
// written but not answered from one that is absent.
NoteReading ReadAtStart(const World& world, const Note* note, const std::string& key, SourcePos fallback) {
  NoteReading reading;
  reading.pos = fallback;
  if (note == nullptr || (reading.entry = note->Answer(key)) == nullptr) {
    reading.misread = note != nullptr && note->Mentions(key);
    return reading;
  }
  const sNoteValue value = note->Value(*reading.entry);
  reading.pos = note->Pos(reading.entry->valueBegin + value.start);
  if (!value.isQuestVar) {
    reading.value = value.number;
  } else if (value.questNameLength > 0) {
    // The leading '$' is dropped. The name is kept even if the level does not declare the
    // variable, which then reads 0.
    reading.questVar = note->ValueText(*reading.entry).substr(1, value.questNameLength);
    const QuestVarDecl* var = world.QuestVar(reading.questVar);
    reading.value = var != nullptr ? var->value.value : 0;
  }
  return reading;
}

}  // namespace sim
