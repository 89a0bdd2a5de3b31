// The one order of a level's names: letter case aside, as the engine finds
// them (the engine's own NoCaseLess), so a map of names is searched with any
// text without building a string for it.
#pragma once

#include <map>
#include <string>

#include "engine/ascii_case.h"

namespace sim {

using NameLess = NoCaseLess;

template <class T>
using NameMap = std::map<std::string, T, NameLess>;

}  // namespace sim
