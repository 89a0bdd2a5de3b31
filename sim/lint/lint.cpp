// The lint's entry point: each group of rules run on the objects whose scripts the catalog knows.
#include "sim/lint/lint.h"

#include <optional>
#include <vector>

#include "sim/lint/lint_note.h"
#include "sim/lint/lint_rules.h"
#include "sim/lint/lint_world.h"

namespace sim {

// Runs the rules over one World built from the level. Checks of the level as a whole come first,
// then each object's note and script needs, then wiring and expectation rules that look across
// objects. Every stage adds to the same diagnostics, and none stops the next.
void Lint(const Level& level, Diagnostics& diagnostics) {
  const World world(level);
  CheckListedTwice(level, diagnostics);
  CheckNoteKeysWithoutScript(world, diagnostics);
  for (const ObjectDecl& object : level.objects) {
    std::vector<PlacedScript> scripts;
    for (const auto& name : object.scripts) {
      if (const ScriptDescription* script = FindScript(name.value)) {
        scripts.push_back({script, name.pos});
      }
    }
    // Names the catalog lacks were dropped above, so an object left with none skips its note check
    // too.
    if (scripts.empty()) {
      continue;
    }
    std::optional<Note> note;
    if (object.note) {
      note.emplace(*object.note, level.source);
      CheckNote(world, object, *note, scripts, diagnostics);
    }
    for (const PlacedScript& placed : scripts) {
      // Null for an object without a note; otherwise it points into `note`, which lasts only for
      // this object's turn.
      CheckScriptNeeds(world, object, placed, note ? &*note : nullptr, diagnostics);
    }
  }
  CheckTimeline(level, world, diagnostics);
  CheckExpectedSenders(level, world, diagnostics);
  CheckExpectedData(level, world, diagnostics);
  CheckExpectedLinks(level, world, diagnostics);
  CheckRelayCycles(world, diagnostics);
  CheckDeepRelays(world, diagnostics);
  CheckZeroDelayLoops(world, diagnostics);
  CheckExpectationsAfterUntil(level, diagnostics);
}

}  // namespace sim
