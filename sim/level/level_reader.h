// Reads a level file. Every fault is reported with its place in the file
// before anything runs: TOML syntax, unknown keys, values of the wrong type,
// bad times, unknown objects or scripts, duplicate names, steps without
// exactly one action.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/level/level.h"
#include "sim/text/diagnostics.h"

namespace sim {

// `text` is the file's content; `scriptNames` the scripts a level may attach.
// Answers the level when the file has no error.
std::optional<Level> ReadLevel(const std::string& file, std::string_view text,
                               const std::vector<std::string>& scriptNames, Diagnostics& diagnostics);

// The same, reading the file; a file that cannot be read is an error at 1:1.
std::optional<Level> ReadLevelFile(const std::string& file, const std::vector<std::string>& scriptNames,
                                   Diagnostics& diagnostics);

}  // namespace sim
