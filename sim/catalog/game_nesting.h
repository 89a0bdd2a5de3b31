// Where the game would stop relays that nest inside one another, by an
// estimate. The module refuses a nested delivery when less than its margin of
// the thread's stack is left below it; in the game the scripts run on the
// main thread, whose stack holds 1 MB. How much stack one nested delivery
// takes was measured with the real tolvane.osm under Wine: its own frames
// from the engine's call to the relay it makes take 784 to 832 bytes (the
// most, TrapRelayRepeat's); the game engine's frames come on top and are
// unknown, so the depth is an estimate, and the game cuts there or sooner.
#pragma once

#include <cstdint>
#include <string>

namespace sim {

constexpr std::int32_t kGameStackBytes = 1024 * 1024;
constexpr std::int32_t kModuleStackMargin = 256 * 1024;
constexpr std::int32_t kBytesPerNestedDelivery = 832;
// Relays nested deeper than this are, by the estimate, refused in the game.
constexpr std::int32_t kGameNestingEstimate = (kGameStackBytes - kModuleStackMargin) / kBytesPerNestedDelivery;

// "the game, by an estimate, refuses relays nested deeper than about 945
// (...)", for a finding or a note.
inline std::string GameNestingWords() {
  return "the game, by an estimate, refuses relays nested deeper than about " + std::to_string(kGameNestingEstimate) +
         " (its main thread's stack of 1 MB, less the 256 KB the module keeps free, at the " +
         std::to_string(kBytesPerNestedDelivery) + " bytes the module itself takes a nested delivery; the engine's " +
         "own frames make it fewer)";
}

}  // namespace sim
