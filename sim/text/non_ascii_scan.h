// Finds a character beyond ASCII where a level file may not hold one: outside
// its quoted texts and comments, or at the start of what a backslash escapes
// in a """ text. The TOML library's handling of such characters there is not
// to be trusted (some of them reach code it assumes unreachable), so the
// level is scanned before it is parsed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

struct NonAsciiFinding {
  std::size_t offset = 0;  // of the character's first byte
  std::string text;        // what is wrong and what to do
};

// The first such character, if any.
std::optional<NonAsciiFinding> FindMisplacedNonAscii(std::string_view text);

}  // namespace sim
