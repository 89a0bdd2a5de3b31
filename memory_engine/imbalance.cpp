/*
 * Turns an engine's leftovers into readable lines in a fixed order (references, blocks, draws,
 * problems), so an engine in balance yields an empty list.
 */
#include "memory_engine/imbalance.h"

namespace memory_engine {

std::vector<std::string> Imbalance::Lines(bool countDraws) const {
  std::vector<std::string> lines;
  // The total alone decides whether this line appears; the service and cursor counts only break it
  // down.
  if (references != 0) {
    lines.push_back(std::to_string(references) + " references not given back (" + std::to_string(serviceRefs) +
                    " to services, " + std::to_string(cursors) + " cursors)");
  }
  if (!liveBlocks.empty()) {
    std::string sizes;
    for (const std::size_t size : liveBlocks) {
      sizes += " " + std::to_string(size);
    }
    lines.push_back("allocator blocks not freed, of sizes:" + sizes);
  }
  if (countDraws && unusedDraws != 0) {
    lines.push_back(std::to_string(unusedDraws) + " queued random results never drawn");
  }
  for (const std::string& problem : problems) {
    lines.push_back("the engine saw misuse: " + problem);
  }
  return lines;
}

}  // namespace memory_engine
