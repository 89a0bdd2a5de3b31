#include "support/design_note.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/script_host.h"
#include "framework/engine_pointers.h"
#include "framework/service_ref.h"
#include "framework/text.h"
#include "framework/value.h"

namespace {

bool IsNoteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsQuestNameChar(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

const char* SkipSpace(const char* p) {
  while (IsNoteSpace(*p)) {
    ++p;
  }
  return p;
}

// Decimal only, clamped to the 32-bit range by its sign; stops at the first
// non-digit, so no digits give 0.
std::int32_t ReadDecimal(const char* p) {
  p = SkipSpace(p);
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') {
    ++p;
  }
  const long long limit = negative ? -static_cast<long long>(INT32_MIN) : INT32_MAX;
  long long magnitude = 0;
  for (; IsDigit(*p); ++p) {
    magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > limit) {
      magnitude = limit;
    }
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::int32_t ReadQuestVar(const std::string& name) {
  const cServiceRef<IQuestSrv> quest(g_pHost);
  return quest->HasQuestVar(name.c_str()) != 0 ? quest->ReadQuestVar(name.c_str()) : 0;
}

std::int32_t ReadValue(const char* value) {
  value = SkipSpace(value);
  if (*value == '$') {
    const char* start = value + 1;
    const char* end = start;
    while (IsQuestNameChar(*end)) {
      ++end;
    }
    return end == start ? 0 : ReadQuestVar(std::string(start, end));
  }
  if (*value == '"' || *value == '\'') {
    ++value;
  }
  return ReadDecimal(value);
}

// An entry matches when its name, up to the first '=', begins the key.
bool NameBeginsKey(const char* name, std::size_t nameLength, const char* key) {
  for (std::size_t i = 0; i < nameLength; ++i) {
    if (key[i] == '\0' ||
        AsciiLower(static_cast<unsigned char>(key[i])) != AsciiLower(static_cast<unsigned char>(name[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

char* GetDesignNote(std::int32_t objectId) {
  const cServiceRef<IPropertySrv> properties(g_pHost);
  if (properties->HasProperty(objectId, "DesignNote") == 0) {
    return nullptr;
  }
  cScrValue note = EmptyValue();
  properties->ReadProperty(&note, objectId, "DesignNote", nullptr);
  // Only a text is a note; anything else holds no pointer to hand on.
  return note.type == kScrString ? note.value.psz : nullptr;
}

std::int32_t ParseParamInt(const char* note, const char* key) {
  if (note == nullptr || key == nullptr) {
    return 0;
  }
  // Entries are read in place: each ends at the next ';' or at the note's end,
  // and nothing read here passes a ';' (it is neither space, digit nor name).
  const char* start = note;
  for (;;) {
    const char* end = start;
    while (*end != '\0' && *end != ';') {
      ++end;
    }
    const char* entry = SkipSpace(start);
    const char* equals = std::find(entry, end, '=');
    if (equals != end && NameBeginsKey(entry, static_cast<std::size_t>(equals - entry), key)) {
      return ReadValue(equals + 1);
    }
    if (*end == '\0') {
      return 0;
    }
    start = end + 1;
  }
}

std::int32_t GetParamInt(std::int32_t objectId, const char* key) { return cDesignNote(objectId).ParamInt(key); }

cDesignNote::~cDesignNote() {
  if (text != nullptr) {
    g_pAllocator->Free(text);
  }
}
