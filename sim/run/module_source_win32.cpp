// The Windows build: loads tolvane.osm with LoadLibrary and finds its export,
// exactly as the game does, so the real DLL is what runs.
#include <fstream>

#include "sim/run/dynamic_library.h"
#include "sim/run/module_source.h"

namespace sim {

namespace {

class LoadedModule final : public ModuleSource {
public:
  LoadedModule(std::unique_ptr<DynamicLibrary> library, memory_engine::ModuleEntry entry)
      : library(std::move(library)), entry(entry) {}

  memory_engine::ModuleEntry Entry() const override { return entry; }

  std::string Describe() const override {
    const std::string version = library->FileVersion();
    return "tolvane.osm " + (version.empty() ? std::string("(no version resource)") : version) + " (" +
           library->Path() + ")";
  }

private:
  std::unique_ptr<DynamicLibrary> library;
  memory_engine::ModuleEntry entry;
};

// The tolvane.osm in the program's own folder, as a designer unpacks them.
std::string ModuleBesideProgram() {
  std::string path = ProgramPath();
  path.erase(path.find_last_of("\\/") + 1);
  return path + "tolvane.osm";
}

}  // namespace

std::unique_ptr<ModuleSource> OpenModule(const std::string& path, std::string& error) {
  std::string file = path;
  if (file.empty()) {
    // Named in full: a bare name would be searched for along the system's
    // paths and could load another tolvane.osm.
    file = ModuleBesideProgram();
    if (!std::ifstream(file)) {
      error = "no tolvane.osm beside tolvane-sim.exe (" + file + "); put it there or give it with --module";
      return nullptr;
    }
  }
  auto library = std::make_unique<DynamicLibrary>(file);
  if (!library->Loaded()) {
    error = library->Error();
    return nullptr;
  }
  void* entry = library->Export("ScriptModuleInit");
  if (entry == nullptr) {
    error = file + " has no export ScriptModuleInit; it is not a script module";
    return nullptr;
  }
  // The export's type is fixed by the engine's contract.
  return std::make_unique<LoadedModule>(std::move(library), reinterpret_cast<memory_engine::ModuleEntry>(entry));
}

bool ModuleOptionIsUsed() { return true; }

}  // namespace sim
