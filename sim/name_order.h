// The one order of a level's names: letter case aside, as the engine finds
// them. Transparent, so a map of names is searched with any text without
// building a string for it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "engine/ascii_case.h"

namespace sim {

struct NameLess {
  using is_transparent = void;

  // The order of CompareNoCase, which a zero byte ends.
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

template <class T>
using NameMap = std::map<std::string, T, NameLess>;

}  // namespace sim
