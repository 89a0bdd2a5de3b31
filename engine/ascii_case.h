// Text comparison without regard to the case of ASCII letters, shared by the
// module and the engine: names of messages, scripts, links and properties
// match that way on both sides.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr unsigned char AsciiLower(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// A 32-bit FNV-1a hash of the text with letters as lower case, so names that
// differ only in case hash alike; usable for switch labels. The C string's
// form ends at its zero byte, the view's at its length.
constexpr std::uint32_t FoldedHash(const char* text) {
  std::uint32_t hash = 2166136261U;
  for (; *text != '\0'; ++text) {
    hash = (hash ^ AsciiLower(static_cast<unsigned char>(*text))) * 16777619U;
  }
  return hash;
}
constexpr std::uint32_t FoldedHash(std::string_view text) {
  std::uint32_t hash = 2166136261U;
  for (const char c : text) {
    hash = (hash ^ AsciiLower(static_cast<unsigned char>(c))) * 16777619U;
  }
  return hash;
}

// Negative, zero or positive like strcmp; letters compare as lower case.
int CompareNoCase(const char* a, const char* b);

inline bool EqualNoCase(const char* a, const char* b) { return CompareNoCase(a, b) == 0; }
// Views of the same length whose letters match but for case.
inline bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiLower(static_cast<unsigned char>(x)) == AsciiLower(static_cast<unsigned char>(y));
         });
}

// The order of CompareNoCase, which a zero byte ends, over any texts:
// transparent, so an ordered map of names is searched without building a key.
struct NoCaseLess {
  using is_transparent = void;

  bool operator()(std::string_view a, std::string_view b) const {
    const auto* x = reinterpret_cast<const unsigned char*>(a.data());
    const auto* y = reinterpret_cast<const unsigned char*>(b.data());
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t at = 0; at < common; ++at) {
      const int diff = AsciiLower(x[at]) - AsciiLower(y[at]);
      if (diff != 0) {
        return diff < 0;
      }
      if (x[at] == 0) {
        return false;
      }
    }
    // The end of the shorter text reads as a zero byte.
    return a.size() < b.size() && y[common] != 0;
  }
};
