// Objects locked when the level starts that no step ever unlocks, and the
// scripts on them that the lock holds: the lint warns of them, and a run
// says so when an expectation of what they send fails.
#pragma once

#include <string>
#include <vector>

#include "sim/catalog/script_catalog.h"
#include "sim/level/level.h"

namespace sim {

struct HeldByLock {
  const ScriptDescription* script = nullptr;
  SourcePos lock;  // where the lock is written
};

// The scripts on the object that its lock holds for the whole level: it is
// locked from the start and no step unlocks it. Empty otherwise.
std::vector<HeldByLock> HeldForGood(const Level& level, const ObjectDecl& object);

// "Chooser is locked from the start and no step unlocks it, so
// TrapRandomness on it passes ...".
std::string HeldWords(const ObjectDecl& object, const HeldByLock& held);

}  // namespace sim
