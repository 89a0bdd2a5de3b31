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
  // What --version says of it: the module's version and where it comes from.
  virtual std::string Describe() const = 0;
};

// `path` is the --module option ("" when not given: the Windows build then
// loads the tolvane.osm beside the program). On failure answers null and
// says why in `error`.
std::unique_ptr<ModuleSource> OpenModule(const std::string& path, std::string& error);

// Whether this build loads the file that --module names.
bool ModuleOptionIsUsed();

}  // namespace sim
