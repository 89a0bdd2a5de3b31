/*
 * Works out which scripts a lasting lock holds, ruling out the object first and only then looking
 * up its scripts, and words each result as a sentence.
 */
#include "sim/catalog/held_by_lock.h"

#include <algorithm>

#include "engine/ascii_case.h"
#include "sim/level/inheritance.h"

namespace sim {

std::vector<HeldByLock> HeldForGood(const Level& level, const ObjectDecl& object) {
  std::vector<HeldByLock> held;
  const std::optional<SourcePos> lock = LockedAtStart(level, object);
  if (!lock) {
    return held;
  }
  // One unlocking step anywhere counts, even if a later step locks the object again.
  const bool unlocked = std::any_of(level.steps.begin(), level.steps.end(), [&](const Step& step) {
    const auto* change = std::get_if<LockAction>(&step.action);
    return change != nullptr && !change->locked && EqualNoCase(change->object.value, object.name.value);
  });
  if (unlocked) {
    return held;
  }
  for (const auto& name : object.scripts) {
    const ScriptDescription* script = FindScript(name.value);
    // Names the catalog lacks are skipped, so no entry carries a null script, which HeldWords
    // would dereference.
    if (script != nullptr && !script->whileLocked.empty()) {
      held.push_back({script, *lock});
    }
  }
  return held;
}

std::string HeldWords(const ObjectDecl& object, const HeldByLock& held) {
  // whileLocked finishes this sentence, so it must start with a verb.
  return object.name.value + " is locked from the start and no step unlocks it, so " + held.script->name + " on it " +
         held.script->whileLocked;
}

}  // namespace sim
