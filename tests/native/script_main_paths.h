// The main path of each of the ten scripts, from attaching it on: the
// sweeps that fail allocations run them, each on a fresh engine. Beside
// them, the variables each script keeps in the engine's store, with the
// start values it stores where nothing is stored yet.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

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

struct StoredVariable {
  const char* name;
  std::int32_t start;
  std::int32_t saved;  // another value, as a saved game may hold it
};

struct ScriptStartValues {
  const char* script;
  const char* className;  // the class part of each stored key
  // Stored at a simulation start ("Sim" with its flag set), not at "BeginScript".
  bool atSimulationStart;
  std::vector<StoredVariable> variables;  // in the script's order
};

extern const std::array<ScriptStartValues, 6> kScriptStartValues;

inline std::ostream& operator<<(std::ostream& out, const ScriptStartValues& values) { return out << values.script; }

}  // namespace scripts_test
