// Worker processes of a sweep: copies of this very program, side by side,
// each launched once with its own arguments, its standard output read
// through a pipe while it runs. The module keeps one engine per process, as
// in the game, so runs go in parallel only in processes of their own.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sim {

// Starts one copy of this program per entry of `arguments` (without the
// program's own name) and answers what each wrote to its standard output,
// in the same order, once all have ended. None when a copy could not start
// or ended with an exit code other than 0; `error` then says which and why.
std::optional<std::vector<std::string>> RunWorkers(const std::vector<std::vector<std::string>>& arguments,
                                                   std::string& error);

// The number of processors, at least 1: the default number of workers.
unsigned ProcessorCount();

}  // namespace sim
