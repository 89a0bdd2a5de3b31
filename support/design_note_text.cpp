/*
 * Splits a note into entries, matches their names against a key and reads a value as a quest name
 * or a decimal. Next yields offsets into the note; the name and value offsets locate the text for
 * NoteNameBeginsKey and ReadNoteValue. Nothing is copied, so the note must outlive the
 * cNoteEntries that walks it.
 */
#include "support/design_note_text.h"

#include <climits>
#include <cstring>

#include "engine/ascii_case.h"

namespace {

bool IsNoteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsQuestNameChar(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

// Needs no length: the terminating zero is not white space, nor is ';', so the scan stays inside
// the entry.
std::size_t SkipSpace(const char* text, std::size_t at) {
  while (IsNoteSpace(text[at])) {
    ++at;
  }
  return at;
}

// Decimal only, clamped to the 32-bit range by its sign; stops at the first
// non-digit, so no digits give 0.
void ReadDecimal(const char* text, std::size_t at, sNoteValue& value) {
  at = SkipSpace(text, at);
  const bool negative = text[at] == '-';
  if (text[at] == '+' || text[at] == '-') {
    ++at;
  }
  const long long limit = negative ? -static_cast<long long>(INT32_MIN) : INT32_MAX;
  long long magnitude = 0;
  for (; IsDigit(text[at]); ++at) {
    value.hasDigits = true;
    magnitude = magnitude * 10 + (text[at] - '0');
    // Clamping at each digit keeps the next multiplication far from overflow, while the loop still
    // consumes the remaining digits: 99999999999 is cut to 2147483647 at its tenth digit and again
    // at its eleventh.
    if (magnitude > limit) {
      magnitude = limit;
      value.clamped = true;
    }
  }
  value.number = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  value.stop = at;
}

}  // namespace

bool cNoteEntries::Next(sNoteEntry& entry) {
  while (!done) {
    const std::size_t start = position;
    std::size_t end = start;
    while (note[end] != '\0' && note[end] != ';') {
      ++end;
    }
    if (note[end] == '\0') {
      // The last entry is still returned below; only the following call answers false.
      done = true;
    } else {
      position = end + 1;
    }
    if (end > start) {
      entry.begin = start;
      entry.end = end;
      entry.nameBegin = start;
      while (entry.nameBegin < end && IsNoteSpace(note[entry.nameBegin])) {
        ++entry.nameBegin;
      }
      // The search ends with the entry, so "noflash;x=1" does not lend noflash the '=' of x.
      const void* equals = std::memchr(note + entry.nameBegin, '=', end - entry.nameBegin);
      entry.hasEquals = equals != nullptr;
      entry.nameLength = entry.hasEquals ? static_cast<const char*>(equals) - (note + entry.nameBegin) : 0;
      entry.valueBegin = entry.hasEquals ? entry.nameBegin + entry.nameLength + 1 : end;
      return true;
    }
  }
  return false;
}

bool NoteNameBeginsKey(const char* name, std::size_t nameLength, const char* key) {
  for (std::size_t i = 0; i < nameLength; ++i) {
    // Testing the key's end first makes "delay" fail on "del" without reading past the key.
    if (key[i] == '\0' ||
        AsciiLower(static_cast<unsigned char>(key[i])) != AsciiLower(static_cast<unsigned char>(name[i]))) {
      return false;
    }
  }
  return true;
}

sNoteValue ReadNoteValue(const char* text) {
  sNoteValue value;
  value.start = SkipSpace(text, 0);
  std::size_t at = value.start;
  if (text[at] == '$') {
    value.isQuestVar = true;
    value.questNameBegin = at + 1;
    std::size_t end = value.questNameBegin;
    while (IsQuestNameChar(text[end])) {
      ++end;
    }
    value.questNameLength = end - value.questNameBegin;
    value.stop = end;
    return value;
  }
  // '$' was tested before the quote, so '$count' in quotes has no digits and reads 0.
  if (text[at] == '"' || text[at] == '\'') {
    value.quoted = true;
    ++at;
  }
  ReadDecimal(text, at, value);
  return value;
}
