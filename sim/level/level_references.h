// Checks that every name a level file uses is defined there: objects,
// archetypes and metaproperties each once, scripts from the module's table.
#pragma once

#include <string>
#include <vector>

#include "sim/level/level.h"
#include "sim/text/diagnostics.h"

namespace sim {

void CheckReferences(const Level& level, const std::vector<std::string>& scriptNames, Diagnostics& diagnostics);

}  // namespace sim
