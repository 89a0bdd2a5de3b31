// Counts the heap allocations of the whole benchmark program, so a benchmark
// can tell how many blocks and bytes an operation takes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bench {

struct HeapCount {
  std::int64_t allocations = 0;  // blocks handed out so far
  std::int64_t liveBytes = 0;    // usable bytes of the blocks not yet freed
};

HeapCount CurrentHeap();

}  // namespace bench
