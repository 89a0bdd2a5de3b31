// The table of script classes the module offers, in the engine's row layout.
#pragma once

#include <cstdint>

#include "engine/script_module.h"

extern const sScrClassEntry g_ClassTable[];
extern const std::uint32_t g_ClassCount;
