// Ordering of engine-side names without regard to the case of ASCII letters.
#pragma once

#include <string>

#include "framework/text.h"

namespace memory_engine {

struct NoCaseStringLess {
  bool operator()(const std::string& a, const std::string& b) const { return CompareNoCase(a.c_str(), b.c_str()) < 0; }
};

}  // namespace memory_engine
