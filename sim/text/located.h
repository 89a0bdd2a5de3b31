// A place in a level file, and a value with the place where it was written,
// so that later checks and diagnostics can point at it.
#pragma once

#include <cstdint>

namespace sim {

struct SourcePos {
  std::int32_t line = 0;
  std::int32_t column = 0;
};

template <class T>
struct Located {
  T value{};
  SourcePos pos;
};

}  // namespace sim
