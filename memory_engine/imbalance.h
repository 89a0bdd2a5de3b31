// What the engine holds that the module should have given back, and the
// misuse it saw: the one balance check of the tests, the fuzz targets and
// the simulator. Every count is zero when the engine is in balance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace memory_engine {

struct Imbalance {
  // References not given back: to services and cursors, which a script must
  // not keep between messages, and all of them (with the script manager's
  // and the allocator's), which are back once the scripts are released.
  std::int32_t serviceRefs = 0;
  std::int32_t cursors = 0;
  std::int32_t references = 0;
  std::vector<std::size_t> liveBlocks;  // the sizes of the allocator's blocks not freed
  std::size_t unusedDraws = 0;          // queued random results never drawn
  std::vector<std::string> problems;    // misuse the engine saw

  // What is out of balance with every script released, one line each; the
  // queued draws only when `countDraws` (a fuzzer may queue more than the
  // scripts draw).
  std::vector<std::string> Lines(bool countDraws) const;
};

}  // namespace memory_engine
