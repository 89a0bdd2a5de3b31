// Text comparison without regard to the case of ASCII letters, shared by the
// module and the engine: names of messages, scripts, links and properties
// match that way on both sides.
#pragma once

#include <cstddef>
#include <cstdint>

inline unsigned char AsciiLower(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// A 32-bit FNV-1a hash of the text with letters as lower case, so names that
// differ only in case hash alike; usable for switch labels.
constexpr std::uint32_t FoldedHash(const char* text) {
  std::uint32_t hash = 2166136261U;
  for (; *text != '\0'; ++text) {
    const char c = *text;
    const auto lower = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    hash = (hash ^ lower) * 16777619U;
  }
  return hash;
}

// Negative, zero or positive like strcmp; letters compare as lower case.
int CompareNoCase(const char* a, const char* b);

inline bool EqualNoCase(const char* a, const char* b) { return CompareNoCase(a, b) == 0; }

struct NoCaseLess {
  bool operator()(const char* a, const char* b) const { return CompareNoCase(a, b) < 0; }
};
