/*
 * Answers a key from a design note by cutting the note at each ';' and taking the first entry
 * whose name begins the key. The value after '=' is then read as a decimal, or looked up among the
 * quest variables when it starts with '$'. Entries without '=' are passed over, and a note with no
 * match answers 0 and names no variable.
 */
#include "fuzz/note_model.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr const char kWhiteSpace[] = " \t\n\v\f\r";
constexpr const char kQuestNameChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";

char AsciiLowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The non-empty pieces between ';'.
std::vector<std::string> Entries(const std::string& note) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  // When no ';' is left, end is the size and the next start lies one past it, which ends the loop.
  while (start <= note.size()) {
    const std::size_t end = std::min(note.find(';', start), note.size());
    if (end > start) {
      entries.push_back(note.substr(start, end - start));
    }
    start = end + 1;
  }
  return entries;
}

std::string WithoutLeadingWhiteSpace(const std::string& text) {
  const std::size_t first = text.find_first_not_of(kWhiteSpace);
  return first == std::string::npos ? std::string() : text.substr(first);
}

// The name may be shorter than the key: "max" answers for max_time, and an empty name, as in "=5",
// for every key. The size test comes first, as std::equal reads name.size() characters of key.
bool NameBeginsKey(const std::string& name, const std::string& key) {
  return key.size() >= name.size() && std::equal(name.begin(), name.end(), key.begin(),
                                                 [](char a, char b) { return AsciiLowerCase(a) == AsciiLowerCase(b); });
}

// strtoll reads the same decimal: white space, a sign, digits up to the first
// other byte; beyond its own range it answers its limits, which clamp too.
std::int32_t DecimalOf(const std::string& text) {
  const long long number = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<std::int32_t>(std::clamp<long long>(number, INT32_MIN, INT32_MAX));
}

NoteAnswer ValueAnswer(const std::string& written, const QuestVars& questVars) {
  std::string value = WithoutLeadingWhiteSpace(written);
  if (!value.empty() && value[0] == '$') {
    const std::string name = value.substr(1, value.find_first_not_of(kQuestNameChars, 1) - 1);
    if (name.empty()) {
      return {};
    }
    const auto found = questVars.find(name);
    // An unknown variable answers 0 but is still named.
    return {found != questVars.end() ? found->second : 0, name};
  }
  // Only the opening quote goes; the decimal ends at the closing one. A '$' behind a quote reads
  // as 0.
  if (!value.empty() && (value[0] == '"' || value[0] == '\'')) {
    value.erase(0, 1);
  }
  return {DecimalOf(value), std::nullopt};
}

}  // namespace

bool QuestNameLess::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(AsciiLowerCase(x)) < static_cast<unsigned char>(AsciiLowerCase(y));
  });
}

NoteAnswer ModelNoteAnswer(const std::string& note, const std::string& key, const QuestVars& questVars) {
  for (const std::string& entry : Entries(note)) {
    const std::string named = WithoutLeadingWhiteSpace(entry);
    const std::size_t equals = named.find('=');
    if (equals != std::string::npos && NameBeginsKey(named.substr(0, equals), key)) {
      return ValueAnswer(named.substr(equals + 1), questVars);
    }
  }
  return {};
}
