// The Windows build: loads tolvane.osm with LoadLibrary and finds its export,
// exactly as the game does, so the real DLL is what runs.
#include "sim/dynamic_library.h"
#include "sim/module_source.h"

namespace sim {

namespace {

class LoadedModule final : public ModuleSource {
public:
  LoadedModule(std::unique_ptr<DynamicLibrary> library, memory_engine::ModuleEntry entry)
      : library(std::move(library)), entry(entry) {}

  memory_engine::ModuleEntry Entry() const override { return entry; }

private:
  std::unique_ptr<DynamicLibrary> library;
  memory_engine::ModuleEntry entry;
};

}  // namespace

std::unique_ptr<ModuleSource> OpenModule(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "give the module to load with --module, e.g. --module tolvane.osm";
    return nullptr;
  }
  auto library = std::make_unique<DynamicLibrary>(path);
  if (!library->Loaded()) {
    error = library->Error();
    return nullptr;
  }
  void* entry = library->Export("ScriptModuleInit");
  if (entry == nullptr) {
    error = path + " has no export ScriptModuleInit; it is not a script module";
    return nullptr;
  }
  // The export's type is fixed by the engine's contract.
  return std::make_unique<LoadedModule>(std::move(library), reinterpret_cast<memory_engine::ModuleEntry>(entry));
}

bool ModuleIsRequired() { return true; }

}  // namespace sim
