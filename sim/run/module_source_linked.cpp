// The native build: the module's code is linked into tolvane-sim and reached
// through the same export and interfaces as a loaded library.
#include "module/script_module.h"
#include "sim/run/module_source.h"

namespace sim {

namespace {

class LinkedModule final : public ModuleSource {
public:
  memory_engine::ModuleEntry Entry() const override { return &ScriptModuleInit; }
  std::string Describe() const override { return "tolvane.osm " TOLVANE_VERSION ", linked into this program"; }
};

}  // namespace

std::unique_ptr<ModuleSource> OpenModule(const std::string& path, std::string& error) {
  if (!path.empty()) {
    error = "this build runs the module linked into it; --module is for tolvane-sim.exe, the Windows build";
    return nullptr;
  }
  return std::make_unique<LinkedModule>();
}

bool ModuleOptionIsUsed() { return false; }

}  // namespace sim
