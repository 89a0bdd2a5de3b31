// Runs a level given as TOML text on the module linked into the test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "module/script_module.h"
#include "sim/catalog/script_catalog.h"
#include "sim/level/level_reader.h"
#include "sim/run/runner.h"

// A lever's "TurnOn" to a random timer, which passes it on to a door.
inline const std::string kVault = R"(
seed = 7
until = "3s"
[quest]
vault_delay = 500
[[object]]
name = "Lever"
[[object]]
name = "VaultTimer"
scripts = ["TrapRandomTimer"]
note = "min_time=$vault_delay;max_time=2000"
[[object]]
name = "VaultDoor"
[[link]]
flavor = "ControlDevice"
from = "VaultTimer"
to = "VaultDoor"
[[step]]
at = "100ms"
send = "TurnOn"
from = "Lever"
to = "VaultTimer"
)";

inline sim::RunResult RunToml(const std::string& toml, const sim::RunOptions& options = {}) {
  sim::Diagnostics diagnostics("level.toml");
  const auto level = sim::ReadLevel("level.toml", toml, sim::ScriptNames(), diagnostics);
  if (!level) {
    ADD_FAILURE() << "the level does not read: " << sim::Format(diagnostics.All().front());
    return {};
  }
  return sim::RunLevel(*level, &ScriptModuleInit, options);
}
