// One object's design note: its entries read with the module's note functions, and where each byte is written.
#include "sim/lint_note.h"

#include "sim/lint_text.h"

namespace sim {

namespace {

// toml++ counts columns in code points: UTF-8 continuation bytes add none.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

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
  const std::size_t start = entry.valueBegin + Value(entry).start;
  return TrimEnd(note.value.substr(start, entry.end - start));
}

const sNoteEntry* Note::Answer(const std::string& key) const {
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
  std::size_t lineStart = 0;
  for (std::int32_t line = 1; line < note.pos.line; ++line) {
    lineStart = source.find('\n', lineStart);
    if (lineStart == std::string::npos) {
      return false;
    }
    ++lineStart;
  }
  std::size_t at = lineStart;
  for (std::int32_t column = 1; column < note.pos.column && at < source.size(); ++at) {
    if (!IsContinuationByte(source[at])) {
      ++column;
    }
  }
  while (at < source.size() && IsContinuationByte(source[at])) {
    ++at;
  }
  if (at >= source.size() || (source[at] != '"' && source[at] != '\'')) {
    return false;
  }
  const char quote = source[at];
  const std::size_t textStart = at + 1;
  return source.compare(textStart, note.value.size(), note.value) == 0 &&
         textStart + note.value.size() < source.size() && source[textStart + note.value.size()] == quote &&
         note.value.find('\n') == std::string::npos && !(note.value.empty() && source.compare(at, 3, "\"\"\"") == 0);
}

}  // namespace sim
