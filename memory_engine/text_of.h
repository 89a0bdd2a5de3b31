// Texts the module passes may be null; the engine reads those as "".
#pragma once

#include <string>

namespace memory_engine {

inline std::string TextOf(const char* text) { return text != nullptr ? text : ""; }

// The same without a copy, for lookups and logs.
inline const char* TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace memory_engine
