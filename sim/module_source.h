// Where the engine finds the module's export: linked into this program, or
// in a tolvane.osm loaded the way the game loads it (the Windows build).
#pragma once

#include <memory>
#include <string>

#include "memory_engine/module_entry.h"

namespace sim {

class ModuleSource {
public:
  virtual ~ModuleSource() = default;
  virtual memory_engine::ModuleEntry Entry() const = 0;
};

// `path` is the --module option ("" when not given). On failure answers null
// and says why in `error`.
std::unique_ptr<ModuleSource> OpenModule(const std::string& path, std::string& error);

// Whether this build needs --module.
bool ModuleIsRequired();

}  // namespace sim
