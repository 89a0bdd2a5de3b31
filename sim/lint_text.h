// Small text helpers the lint's rules share: names compared letter case aside, and white space.
#pragma once

#include <string>

#include "framework/text.h"

namespace sim {

// Whether two names are the same, letter case aside.
inline bool SameName(const std::string& a, const std::string& b) { return EqualNoCase(a.c_str(), b.c_str()); }

inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

inline std::string TrimEnd(std::string text) {
  while (!text.empty() && IsSpace(text.back())) {
    text.pop_back();
  }
  return text;
}

}  // namespace sim
