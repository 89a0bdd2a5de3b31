// Every kind of step a level file can hold, one row each: the key that names
// it, the keys that go with it, how it is read, how the trace tells it, the
// objects it names and what it does to the engine. A new step is a new row.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "memory_engine/memory_engine.h"
#include "sim/level/level.h"
#include "sim/level/object_names.h"
#include "sim/level/toml_fields.h"
#include "sim/text/diagnostics.h"

namespace sim {

// The table of one step, while it is read.
struct StepReading {
  Fields& fields;
  Diagnostics& diagnostics;
  const char* key;  // the step's own key, e.g. "lock"
};

// What a step acts on while the level runs.
struct StepScene {
  memory_engine::Engine& engine;
  const ObjectNames& names;
  const std::vector<ObjectId>& scripted;  // the objects with scripts, in file order
  std::function<void()> beginScripts;     // sends each scripted object "BeginScript"

  ObjectId Id(const Located<std::string>& name) const { return names.IdOf(name.value); }
};

// An object a step names, with the key that names it.
using NamedObject = std::pair<const char*, const Located<std::string>*>;

struct StepKind {
  const char* name;
  std::vector<std::string> companions;
  std::function<std::optional<Action>(StepReading&)> read;
  std::function<std::string(const Action&)> describe;  // e.g. send "TurnOn" from Lever to VaultTimer
  std::function<std::vector<NamedObject>(const Action&)> objects;
  std::function<void(const Action&, StepScene&)> perform;
};

// Every step kind, in the order the level format lists them.
const std::vector<StepKind>& StepKinds();
// The row of a kind the table holds, e.g. "save_reload".
const StepKind& StepKindNamed(const std::string& name);

}  // namespace sim
