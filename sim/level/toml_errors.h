// TOML syntax errors in plain words for the slips designers make: a text
// without its closing quote, a key without '=', a bad table header, a key
// given twice, a value that is no TOML value.
#pragma once

#include <string>
#include <string_view>

#define TOML_HEADER_ONLY 1
#include <toml++/toml.h>

namespace sim {

// What to tell the designer about the error in the level's text `text`;
// the parser's own words for a slip it does not know.
std::string PlainTomlError(const toml::parse_error& error, std::string_view text);

}  // namespace sim
