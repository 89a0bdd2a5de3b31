// Result codes of the engine's own operations.
#pragma once

#include "engine/com.h"

namespace memory_engine {

// Cannot do what was asked (an unknown link, a read past the end of a walk).
constexpr HRESULT kEngineFailure = static_cast<HRESULT>(0x80004005U);
// Success with nothing to report (nothing stored, nothing changed).
constexpr HRESULT kNothingDone = 1;

}  // namespace memory_engine
