// Engine-side tables of names hashed and compared without regard to the case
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

struct NoCaseHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return FoldedHash(text); }
};

struct NoCaseEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return EqualNoCase(a, b); }
};

template <class Value>
using NoCaseMap = boost::unordered_flat_map<std::string, Value, NoCaseHash, NoCaseEqual>;

}  // namespace memory_engine
