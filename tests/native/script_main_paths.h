// The main path of each of the ten scripts, from attaching it on: the
// sweeps that fail allocations run them, each on a fresh engine.
#pragma once

#include <array>
#include <ostream>

#include "memory_engine/memory_engine.h"

namespace scripts_test {

struct ScriptMainPath {
  const char* script;
  // Attaches the script to `self` and drives it; `device` is an object it may relay to.
  void (*run)(memory_engine::Engine& engine, ObjectId self, ObjectId device);
};

extern const std::array<ScriptMainPath, 10> kScriptMainPaths;

// Names a parameterised test's case.
inline std::ostream& operator<<(std::ostream& out, const ScriptMainPath& path) { return out << path.script; }

}  // namespace scripts_test
