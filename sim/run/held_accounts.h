// A failed expectation of a message that an object locked for the whole
// level would send says that its lock holds it.
#pragma once

#include <vector>

#include "sim/level/level.h"
#include "sim/run/run_result.h"

namespace sim {

// Adds to the account of each failed message expectation whose sender (the
// one it names, else one linked to its receiver) a lock from the start holds.
void ExplainHeldByLock(const Level& level, std::vector<ExpectationResult>& results);

}  // namespace sim
