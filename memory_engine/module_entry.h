// The module's export as the engine calls it: linked into the program
// natively, or found in the loaded library.
#pragma once

#include <cstdint>

#include "engine/script_host.h"
#include "engine/script_module.h"

namespace memory_engine {

using ModuleEntry = int(COM_CALL*)(const char* moduleName, IScriptHost* host, std::uint32_t unused, IMalloc* allocator,
                                   IScriptModule** out);

}  // namespace memory_engine
