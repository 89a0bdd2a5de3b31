// The lint's groups of rules (design notes, what each script needs, relay cycles), which Lint runs.
#pragma once

#include <vector>

#include "sim/catalog/script_catalog.h"
#include "sim/level/level.h"
#include "sim/lint/lint_note.h"
#include "sim/lint/lint_world.h"
#include "sim/text/diagnostics.h"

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

// Each link of the flavor and direction that `use` reads whose data is close
// to the word the script compares it with, but not it ("Unlinked",
// "FrobInert "); whether there was one.
bool CheckMarkData(const World& world, const ObjectDecl& object, const ScriptDescription& script, const LinkUse& use,
                   Diagnostics& diagnostics);

// For a link the script needs and lacks, the links that are nearly it: of
// another flavor carrying what the script reads, or of its flavor running the
// other way. `lacking` says what is missing ("X on Y has no ... (consequence)");
// whether there was one.
bool CheckNearlyRightLinks(const World& world, const ObjectDecl& object, const LinkUse& use, const std::string& lacking,
                           Diagnostics& diagnostics);

// The steps against the scripts on their objects (a simulation never
// started, messages no script takes, times in a surprising unit) and the
// stored values the expectations name against the catalog.
void CheckTimeline(const Level& level, const World& world, Diagnostics& diagnostics);

// Message expectations of a message that the scripts on their sender never
// send as that object.
void CheckExpectedSenders(const Level& level, const World& world, Diagnostics& diagnostics);

// Message expectations with a text for data where every sender sends a whole number.
void CheckExpectedData(const Level& level, const World& world, Diagnostics& diagnostics);

// Link effect expectations at an object that no link of their flavor starts or ends at.
void CheckExpectedLinks(const Level& level, const World& world, Diagnostics& diagnostics);

// Loops of links along which "TurnOn" goes round inside one delivery.
void CheckRelayCycles(const World& world, Diagnostics& diagnostics);

// Paths of relays inside one delivery deeper than the game, by its estimate, allows.
void CheckDeepRelays(const World& world, Diagnostics& diagnostics);

// Loops of relays through a timer that waits no time, which never end.
void CheckZeroDelayLoops(const World& world, Diagnostics& diagnostics);

// Scripts named twice in what an object is given, itself or by inheritance.
void CheckListedTwice(const Level& level, Diagnostics& diagnostics);

// Note entries a script of the catalog reads, on objects without that script.
void CheckNoteKeysWithoutScript(const World& world, Diagnostics& diagnostics);

// Expectations wholly after the level's `until`.
void CheckExpectationsAfterUntil(const Level& level, Diagnostics& diagnostics);

}  // namespace sim
