/*
 * Sets up the engine core by entering its service objects in the registry, each with the way it is
 * reached, and checks the out values handed to the engine.
 */
#include "memory_engine/core.h"

#include <string>

namespace memory_engine {

Core::Core(ModuleEntry entry) : roster(host, allocator, entry) {
  registry.Add(linkService, Reached::ByQueryService);
  registry.Add(linkToolsService, Reached::ByQueryService);
  registry.Add(objectService, Reached::ByQueryService);
  registry.Add(propertyService, Reached::ByQueryService);
  registry.Add(questService, Reached::ByQueryService);
  registry.Add(dataService, Reached::ByQueryService);
  registry.Add(lockService, Reached::ByQueryService);
  registry.Add(doorService, Reached::ByQueryService);
  registry.Add(containService, Reached::ByQueryService);
  registry.Add(cameraService, Reached::ByQueryService);
  // Unlike the other services, this one is registered as reached by QueryInterface.
  registry.Add(traitManager, Reached::ByQueryInterface);
  registry.Add(soundService, Reached::ByQueryService);
  registry.Add(powerupsService, Reached::ByQueryService);
  registry.Add(particleService, Reached::ByQueryService);
  registry.Add(debugPrintService, Reached::ByQueryService);
}

void Core::ExpectPreset(bool preset, const char* operation) {
  // A wrong preset is only noted as a problem, and the operation then goes on.
  if (!preset) {
    Problem(std::string(operation) + ": out value not preset");
  }
}

}  // namespace memory_engine
