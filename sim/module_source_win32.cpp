// The Windows build: loads tolvane.osm with LoadLibrary and finds its export,
// exactly as the game does, so the real DLL is what runs.
#include <windows.h>

#include "sim/module_source.h"

namespace sim {

namespace {

class LoadedModule final : public ModuleSource {
public:
  LoadedModule(HMODULE library, memory_engine::ModuleEntry entry) : library(library), entry(entry) {}
  ~LoadedModule() override { FreeLibrary(library); }
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  memory_engine::ModuleEntry Entry() const override { return entry; }

private:
  HMODULE library;
  memory_engine::ModuleEntry entry;
};

}  // namespace

std::unique_ptr<ModuleSource> OpenModule(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "give the module to load with --module, e.g. --module tolvane.osm";
    return nullptr;
  }
  HMODULE library = LoadLibraryA(path.c_str());
  if (library == nullptr) {
    error = "cannot load " + path + " (Windows error " + std::to_string(GetLastError()) +
            "); check the path and that it is the 32-bit tolvane.osm";
    return nullptr;
  }
  FARPROC export_ = GetProcAddress(library, "ScriptModuleInit");
  if (export_ == nullptr) {
    FreeLibrary(library);
    error = path + " has no export ScriptModuleInit; it is not a script module";
    return nullptr;
  }
  // The export's type is fixed by the engine's contract.
  auto entry = reinterpret_cast<memory_engine::ModuleEntry>(reinterpret_cast<void*>(export_));
  return std::make_unique<LoadedModule>(library, entry);
}

bool ModuleIsRequired() { return true; }

}  // namespace sim
