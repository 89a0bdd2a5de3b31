// TOML syntax errors in plain words for the slips designers make: a text
// without its closing quote, a key without '=', a bad table header, a key
// given twice, a value that is no TOML value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sim/level/toml_library.h"
#include "sim/text/diagnostics.h"

namespace sim {

// What to tell the designer about the error in the level's text `text`;
// the parser's own words for a slip it does not know.
std::string PlainTomlError(const toml::parse_error& error, std::string_view text);

// The level's text as TOML, or none with its error reported.
std::optional<toml::table> ParseLevelToml(const std::string& file, std::string_view text, Diagnostics& diagnostics);

}  // namespace sim
