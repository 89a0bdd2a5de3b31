// Saving and loading the game after every step changes nothing the scripts
// do: each example runs once straight and once with a save and reload after
// every step, and the two traces agree once the reloads themselves (their
// steps and the "BeginScript" each instance then receives) are left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "module/script_module.h"
#include "sim/catalog/script_catalog.h"
#include "sim/level/level_reader.h"
#include "sim/report/json_lines.h"
#include "sim/run/runner.h"

namespace {

const std::string kSource = TOLVANE_SOURCE_DIR;

// The events the scripts caused, one line each, without the reloads: their
// steps, and each "BeginScript" with whatever happened inside it.
std::vector<std::string> WhatTheScriptsDid(const sim::RunResult& result) {
  std::vector<std::string> lines;
  std::int32_t skippingBelow = -1;  // depth of a "BeginScript" being left out
  for (const sim::TraceEvent& event : result.events) {
    if (skippingBelow >= 0 && event.depth > skippingBelow) {
      continue;
    }
    skippingBelow = -1;
    if (event.kind == "step" || event.kind == "expect" || event.kind == "result") {
      continue;
    }
    if (event.kind == "message" && event.name == "BeginScript") {
      skippingBelow = event.depth;
      continue;
    }
    lines.push_back(std::to_string(event.t) + " " + sim::EventJson(event, result.names));
  }
  return lines;
}

sim::RunResult RunExample(const std::string& file, bool reloadAfterEveryStep) {
  sim::Diagnostics diagnostics(file);
  const auto level = sim::ReadLevelFile(file, sim::ScriptNames(), diagnostics);
  if (!level) {
    ADD_FAILURE() << file << " does not read";
    return {};
  }
  sim::RunOptions options;
  options.reloadAfterEveryStep = reloadAfterEveryStep;
  return sim::RunLevel(*level, &ScriptModuleInit, options);
}

class SaveReloadTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SaveReloadTest, ReloadingAfterEveryStepChangesNothingTheScriptsDo) {
  const std::string file = kSource + "/examples/" + GetParam();
  const sim::RunResult straight = RunExample(file, false);
  const sim::RunResult reloaded = RunExample(file, true);
  EXPECT_TRUE(straight.Passed());
  EXPECT_TRUE(reloaded.faults.empty()) << reloaded.faults.front();
  EXPECT_EQ(WhatTheScriptsDid(straight), WhatTheScriptsDid(reloaded));
}

// Every example but BloodSword's: it keeps whether it was frobbed and when its
// swing began in the instance only, not in the saved game, so a reload in
// between changes what it does. Its own test below pins how.
INSTANTIATE_TEST_SUITE_P(Examples, SaveReloadTest,
                         ::testing::Values("vault.toml", "trap_randomness.toml", "trap_random_timer.toml",
                                           "trap_relay_repeat.toml", "unlink_on_contained.toml", "door_frob_inert.toml",
                                           "trap_disarm_player.toml", "tolvane_objective.toml",
                                           "trap_render_flash.toml", "tolvane_validator.toml", "debug_line.toml",
                                           "save_reload.toml", "several_scripts.toml", "patrol_picker.toml"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param.substr(0, info.param.find('.'));
                         });

// The kinds of the lines only `a` has, sorted.
std::vector<std::string> KindsOnlyIn(std::vector<std::string> a, std::vector<std::string> b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  std::vector<std::string> only;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(only));
  std::vector<std::string> kinds;
  kinds.reserve(only.size());
  for (const std::string& line : only) {
    kinds.push_back(nlohmann::json::parse(line.substr(line.find(' ') + 1)).at("kind").get<std::string>());
  }
  std::sort(kinds.begin(), kinds.end());
  return kinds;
}

// With a reload between the frob and the swings, the sword forgets it was
// frobbed: its two marked swings play the loop sound (and stop it) instead of
// "Event Activate", and the long one does not flash. Nothing else changes.
TEST(SaveReloadTest, BloodSwordLosesOnlyWhatItKeepsInTheInstance) {
  const std::string file = kSource + "/examples/blood_sword.toml";
  const auto straight = WhatTheScriptsDid(RunExample(file, false));
  const auto reloaded = WhatTheScriptsDid(RunExample(file, true));
  EXPECT_EQ((std::vector<std::string>{"flash", "flash", "sound", "sound", "sound"}), KindsOnlyIn(straight, reloaded));
  EXPECT_EQ((std::vector<std::string>{"sound", "sound", "sound", "sounds_stopped", "sounds_stopped", "sounds_stopped"}),
            KindsOnlyIn(reloaded, straight));
}

TEST(SaveReloadTest, EveryExampleIsSwept) {
  std::size_t examples = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kSource + "/examples")) {
    examples += entry.path().extension() == ".toml" ? 1 : 0;
  }
  EXPECT_EQ(15U, examples) << "a new example belongs in the sweep above";
}

}  // namespace
