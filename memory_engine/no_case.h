// Engine-side names ordered, hashed and compared without regard to the case
// of ASCII letters. The hash and the equality are transparent, so a table
// keyed by std::string is searched with a string_view or a C string without
// building a key.
#pragma once

#include <boost/unordered/unordered_flat_map.hpp>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ascii_case.h"

namespace memory_engine {

struct NoCaseStringLess {
  bool operator()(const std::string& a, const std::string& b) const { return CompareNoCase(a.c_str(), b.c_str()) < 0; }
};

// FNV-1a over the letters as lower case; the table mixes it further.
inline std::size_t NoCaseHashOf(std::string_view text) {
  std::uint32_t hash = 2166136261U;
  for (const char c : text) {
    hash = (hash ^ AsciiLower(static_cast<unsigned char>(c))) * 16777619U;
  }
  return hash;
}

inline bool NoCaseEqualTo(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(static_cast<unsigned char>(a[i])) != AsciiLower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

struct NoCaseHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return NoCaseHashOf(text); }
};

struct NoCaseEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return NoCaseEqualTo(a, b); }
};

template <class Value>
using NoCaseMap = boost::unordered_flat_map<std::string, Value, NoCaseHash, NoCaseEqual>;

}  // namespace memory_engine
