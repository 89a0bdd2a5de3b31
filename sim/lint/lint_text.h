// Small text helpers the lint's rules share: names compared letter case aside, and white space.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ascii_case.h"
#include "sim/level/level.h"

namespace sim {

// Whether two names are the same, letter case aside.
inline bool SameName(const std::string& a, const std::string& b) { return EqualNoCase(a.c_str(), b.c_str()); }

// Whether a list of names holds one, letter case aside.
inline bool Among(const std::vector<std::string>& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& other) { return SameName(other, name); });
}

// Adds a name to a list unless it holds it already, letter case aside.
inline void AddOnce(std::vector<std::string>& names, const std::string& name) {
  if (!Among(names, name)) {
    names.push_back(name);
  }
}

inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// toml++ counts columns in code points: UTF-8 continuation bytes add none.
inline bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte of the source at a line and column; npos past its end.
inline std::size_t OffsetOf(const std::string& source, SourcePos pos) {
  std::size_t at = 0;
  for (std::int32_t line = 1; line < pos.line; ++line) {
    at = source.find('\n', at);
    if (at == std::string::npos) {
      return at;
    }
    ++at;
  }
  for (std::int32_t column = 1; column < pos.column && at < source.size(); ++at) {
    if (!IsContinuationByte(source[at])) {
      ++column;
    }
  }
  while (at < source.size() && IsContinuationByte(source[at])) {
    ++at;
  }
  return at < source.size() ? at : std::string::npos;
}

inline std::string TrimEnd(std::string text) {
  while (!text.empty() && IsSpace(text.back())) {
    text.pop_back();
  }
  return text;
}

inline std::string Trim(const std::string& text) {
  std::size_t begin = 0;
  while (begin < text.size() && IsSpace(text[begin])) {
    ++begin;
  }
  return TrimEnd(text.substr(begin));
}

}  // namespace sim
