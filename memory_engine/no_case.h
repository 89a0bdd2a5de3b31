// Ordering of engine-side names without regard to the case of ASCII letters.
#pragma once

#include <string>

#include "framework/text.h"

namespace memory_engine {

// The text with ASCII letters in lower case: one key for every spelling.
inline std::string FoldedCase(const std::string& text) {
  std::string folded(text);
  for (char& c : folded) {
    c = static_cast<char>(AsciiLower(static_cast<unsigned char>(c)));
  }
  return folded;
}

struct NoCaseStringLess {
  bool operator()(const std::string& a, const std::string& b) const { return CompareNoCase(a.c_str(), b.c_str()) < 0; }
};

}  // namespace memory_engine
