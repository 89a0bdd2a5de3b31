// `tolvane-sim lint`: the designer's mistakes that the game passes over in
// silence, found in a level that reads without faults. Design notes are read
// exactly as the module reads them (support/design_note_text.h); what each
// script needs comes from the script catalog. Every finding names its rule.
#pragma once

#include "sim/level/level.h"
#include "sim/text/diagnostics.h"

namespace sim {

void Lint(const Level& level, Diagnostics& diagnostics);

}  // namespace sim
