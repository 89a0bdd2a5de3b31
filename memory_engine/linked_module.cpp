// The engine loading the module that is linked into the same program.
#include "memory_engine/memory_engine.h"
#include "module/script_module.h"

namespace memory_engine {

Engine::Engine() : Engine(&ScriptModuleInit) {}

}  // namespace memory_engine
