// How a designer writes a value in a level file, and so how the trace, the
// step table and the lint's messages show one.
#pragma once

#include <string>

#include "memory_engine/value.h"

namespace sim {

// A value as a designer writes it: 5, 0.5, "text", (1, 2, 3); "" when empty.
std::string ValueText(const memory_engine::Value& value);

}  // namespace sim
