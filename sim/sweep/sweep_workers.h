// Worker processes of a sweep: copies of this very program, side by side,
// each launched once with its own arguments, its standard output read
// through a pipe while it runs. The module keeps one engine per process, as
// in the game, so runs go in parallel only in processes of their own.
#pragma once

#include <string>
#include <vector>

#include "sim/sweep/worker_lines.h"

namespace sim {

// Starts one copy of this program per entry of `arguments` (without the
// program's own name), hands each line a copy writes to its standard output
// to `onLine` as it arrives, with the copy's index, and answers once all have
// ended: per copy, "" when it ended with exit code 0, else how it ended in
// words ("was killed by signal 9 (Killed)", "ended with exit code 3", "did
// not start: ..."). The copies end with this process, whatever ends it.
std::vector<std::string> RunWorkers(const std::vector<std::vector<std::string>>& arguments, const WorkerLine& onLine);

// Called first in a copy: it ends when the process that started it ends
// (natively; on Windows the parent's job object does it).
void EndWithParent();

// The number of processors, at least 1: the default number of workers.
unsigned ProcessorCount();

}  // namespace sim
