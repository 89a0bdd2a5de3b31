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
// ended. False when a copy could not start or ended with an exit code other
// than 0; `error` then says which and why.
bool RunWorkers(const std::vector<std::vector<std::string>>& arguments, const WorkerLine& onLine, std::string& error);

// The number of processors, at least 1: the default number of workers.
unsigned ProcessorCount();

}  // namespace sim
