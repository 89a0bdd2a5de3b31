// Runs a level given as TOML text on the module linked into the test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "module/script_module.h"
#include "sim/level_reader.h"
#include "sim/runner.h"
#include "sim/script_catalog.h"

inline sim::RunResult RunToml(const std::string& toml, const sim::RunOptions& options = {}) {
  sim::Diagnostics diagnostics("level.toml");
  const auto level = sim::ReadLevel("level.toml", toml, sim::ScriptNames(), diagnostics);
  if (!level) {
    ADD_FAILURE() << "the level does not read: " << sim::Format(diagnostics.All().front());
    return {};
  }
  return sim::RunLevel(*level, &ScriptModuleInit, options);
}
