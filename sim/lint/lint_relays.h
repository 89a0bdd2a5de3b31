// The links along which a level's scripts pass "TurnOn" on, as the loop rules follow them.
#pragma once

#include <map>
#include <vector>

#include "sim/level/level.h"
#include "sim/lint/lint_world.h"

namespace sim {

using RelayLinks = std::map<const ObjectDecl*, std::vector<const LinkDecl*>>;

// Objects whose scripts pass "TurnOn" or "TurnOff" on inside the delivery
// that brought it, and the links they pass it along, in file order; with
// each object whose scripts leave it to chance, into `chances` when given.
RelayLinks AtOnceRelays(const World& world, std::map<const ObjectDecl*, RelayChance>* chances = nullptr);

}  // namespace sim
