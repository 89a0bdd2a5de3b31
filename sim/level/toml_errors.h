// TOML syntax errors in plain words for the slips designers make: a text
// without its closing quote, a key without '=', a bad table header, a key
// given twice, a value that is no TOML value; a sentence of what was being
// read for the others.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sim/level/toml_library.h"
#include "sim/text/diagnostics.h"

namespace sim {

// The level's text as TOML, or none with its error reported in plain words
// (the parser's own may follow them) at the place of its cause.
std::optional<toml::table> ParseLevelToml(const std::string& file, std::string_view text, Diagnostics& diagnostics);

}  // namespace sim
