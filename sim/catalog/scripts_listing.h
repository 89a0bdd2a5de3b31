// `tolvane-sim scripts`: the catalog of scripts as a designer reads it.
#pragma once

#include <ostream>

namespace sim {

void PrintScripts(std::ostream& out);

}  // namespace sim
