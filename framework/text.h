// Text comparison without regard to the case of ASCII letters.
#pragma once

#include <cstddef>

inline unsigned char AsciiLower(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Negative, zero or positive like strcmp; letters compare as lower case.
int CompareNoCase(const char* a, const char* b);

inline bool EqualNoCase(const char* a, const char* b) { return CompareNoCase(a, b) == 0; }

struct NoCaseLess {
  bool operator()(const char* a, const char* b) const { return CompareNoCase(a, b) < 0; }
};
