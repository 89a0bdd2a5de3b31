// Where the game would stop relays that nest inside one another, by an
// estimate. The module refuses a nested delivery when less than its margin of
// the thread's stack is left below it; in the game the scripts run on the
// main thread, whose stack holds 1 MB. How much stack one nested delivery
// takes was measured with the real tolvane.osm under Wine, on a 1 MB stack
// of the Windows test host, whose own frames are small: 480 bytes for
// TrapRandomness, 448 for TolvaneValidator (the chain is refused at delivery
// 1639 and 1756). The game engine's frames are larger and unknown, so the
// depth is an estimate, and the game cuts there or sooner.
#pragma once

#include <cstdint>
#include <string>

#include "framework/stack_room.h"

namespace sim {

constexpr std::int32_t kGameStackBytes = 1024 * 1024;
// As the module keeps it free on a stack of that size.
constexpr std::int32_t kModuleStackMargin = static_cast<std::int32_t>(StackMargin(kGameStackBytes));
constexpr std::int32_t kBytesPerNestedDelivery = 480;
// Relays nested deeper than this are, by the estimate, refused in the game.
constexpr std::int32_t kGameNestingEstimate = (kGameStackBytes - kModuleStackMargin) / kBytesPerNestedDelivery;

// "the game, by an estimate, refuses relays nested deeper than about 1638
// (...)", for a finding or a note.
inline std::string GameNestingWords() {
  return "the game, by an estimate, refuses relays nested deeper than about " + std::to_string(kGameNestingEstimate) +
         " (its main thread's stack of " + std::to_string(kGameStackBytes >> 20) + " MB, less the " +
         std::to_string(kModuleStackMargin >> 10) + " KB the module keeps free, at the " +
         std::to_string(kBytesPerNestedDelivery) +
         " bytes a nested delivery takes in the module and a small test engine; the " +
         "game engine's own frames make it fewer)";
}

}  // namespace sim
