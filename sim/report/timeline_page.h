// The timeline page of a run: one self-contained HTML file that draws the
// trace as lanes, arrows and marks. Its script draws from exactly the lines
// `--json` prints, embedded in the page, and from the level's objects and
// their scripts.
#pragma once

#include <ostream>
#include <string>

#include "sim/level/level.h"
#include "sim/run/run_result.h"

namespace sim {

// `file` is the level's file as the expectations' lines name it.
// Writes JSON to go inside a <script> element of a page: every "<" as \u003c.
void WriteScriptSafe(const std::string& json, std::ostream& out);

void WriteTimelinePage(const std::string& file, const Level& level, const RunResult& result, std::ostream& out);

}  // namespace sim
