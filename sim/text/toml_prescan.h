// Finds what the TOML library cannot be trusted to read, before it reads it:
// a character beyond ASCII outside the file's quoted texts and comments, or
// at the start of what a backslash escapes in a """ text (some of those
// reach code the library assumes unreachable); a table header without a
// name, a '}' where a list expects a value, and a date-time without its
// time after the T or with an hour of one digit (where it asserts); and a
// multi-line text never closed, which only the scan can place where it
// opens. Each is reported with what to write instead.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

struct PrescanFinding {
  std::size_t offset = 0;  // of the first byte at fault
  std::string text;        // what is wrong and what to do
};

// The first such fault, if any.
std::optional<PrescanFinding> PrescanToml(std::string_view text);

}  // namespace sim
