// The lint's groups of rules (design notes, what each script needs, relay cycles), which Lint runs.
#pragma once

#include <vector>

#include "sim/diagnostics.h"
#include "sim/level.h"
#include "sim/lint_note.h"
#include "sim/lint_world.h"
#include "sim/script_catalog.h"

namespace sim {

// A script of the catalog, where an object names it.
struct PlacedScript {
  const ScriptDescription* script = nullptr;
  SourcePos pos;
};

// Every entry of the object's note, against the keys its scripts read.
void CheckNote(const World& world, const ObjectDecl& object, const Note& note, const std::vector<PlacedScript>& scripts,
               Diagnostics& diagnostics);

// The links and names the catalog says the script needs, and the script's own
// rules on its note values and its object. `note` is null when there is none.
void CheckScriptNeeds(const World& world, const ObjectDecl& object, const PlacedScript& placed, const Note* note,
                      Diagnostics& diagnostics);

// Loops of links along which "TurnOn" goes round inside one delivery.
void CheckRelayCycles(const World& world, Diagnostics& diagnostics);

}  // namespace sim
