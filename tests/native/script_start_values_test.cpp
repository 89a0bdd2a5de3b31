// Start values, stored only where nothing is stored yet: on the first start
// of a script every variable gets its start value, and what a store already
// holds, from a running script or a saved game, stays as it is.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/native/engine_fixture.h"
#include "tests/native/script_main_paths.h"
#include "tests/native/scripts_test_support.h"

namespace {

using namespace scripts_test;

class ScriptStartValuesTest : public EngineTest, public ::testing::WithParamInterface<ScriptStartValues> {
protected:
  ObjectId Attached(const std::string& name) {
    const ObjectId object = engine.CreateObject(name);
    engine.Attach(object, row.script);
    return object;
  }

  // The message at which the script stores its start values; answers its answer.
  std::int32_t Start(ObjectId object) {
    return row.atSimulationStart ? engine.SendSim(object, true) : engine.Send(object, "BeginScript");
  }

  std::optional<Value> Stored(ObjectId object, const StoredVariable& variable) const {
    return engine.Datum(object, row.className, variable.name);
  }

  std::size_t Writes() const { return engine.CallCount("IScriptHost::WriteDatum"); }

  const ScriptStartValues& row = GetParam();
};

TEST_P(ScriptStartValuesTest, AFirstStartStoresEveryStartValueAndASecondNothing) {
  const ObjectId object = Attached("fresh");
  if (row.atSimulationStart) {
    EXPECT_EQ(0, engine.SendSim(object, false));
    for (const StoredVariable& variable : row.variables) {
      EXPECT_EQ(std::nullopt, Stored(object, variable)) << variable.name << " stored at a simulation stop";
    }
  }
  engine.ClearCalls();

  EXPECT_EQ(0, Start(object));
  for (const StoredVariable& variable : row.variables) {
    EXPECT_EQ(Int(variable.start), Stored(object, variable)) << variable.name;
  }
  EXPECT_EQ(row.variables.size(), Writes());

  engine.ClearCalls();
  EXPECT_EQ(0, Start(object));
  EXPECT_EQ(0U, Writes());
}

TEST_P(ScriptStartValuesTest, AStartKeepsWhatTheRunningScriptStored) {
  const ObjectId object = Attached("running");
  Start(object);
  for (const StoredVariable& variable : row.variables) {
    engine.SetDatum(object, row.className, variable.name, Int(variable.saved));
  }
  engine.ClearCalls();

  EXPECT_EQ(0, Start(object));

  EXPECT_EQ(0U, Writes());
  for (const StoredVariable& variable : row.variables) {
    EXPECT_EQ(Int(variable.saved), Stored(object, variable)) << variable.name;
  }
}

// A script built over a store that holds one of its variables, as a saved
// game may leave it, fills in only the others; another object's script is
// not touched.
TEST_P(ScriptStartValuesTest, AScriptBuiltOverAStoreFillsInOnlyWhatIsMissing) {
  const ObjectId fresh = Attached("fresh");
  Start(fresh);
  for (const StoredVariable& saved : row.variables) {
    SCOPED_TRACE(std::string("stored before: ") + saved.name);
    const ObjectId object = engine.CreateObject(std::string("saved ") + saved.name);
    engine.SetDatum(object, row.className, saved.name, Int(saved.saved));
    engine.Attach(object, row.script);
    engine.ClearCalls();

    EXPECT_EQ(0, Start(object));

    for (const StoredVariable& variable : row.variables) {
      EXPECT_EQ(Int(&variable == &saved ? variable.saved : variable.start), Stored(object, variable)) << variable.name;
    }
    EXPECT_EQ(row.variables.size() - 1, Writes());
    engine.ClearCalls();
    EXPECT_EQ(0, Start(object));
    EXPECT_EQ(0U, Writes());
  }
  for (const StoredVariable& variable : row.variables) {
    EXPECT_EQ(Int(variable.start), Stored(fresh, variable)) << variable.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptStartValuesTest, ::testing::ValuesIn(kScriptStartValues),
                         [](const auto& info) { return std::string(info.param.script); });

}  // namespace
