// The module object and its class table as the engine walks them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/engine_pointers.h"
#include "module/class_table.h"
#include "module/script_module.h"

namespace {

// The module object and the two engine pointers are globals shared by the whole test program, so a
// count, name or cursor left by one test would otherwise show in the next. The expected counts
// below all build on the reset to 1.
class ModuleEntryTest : public ::testing::Test {
protected:
  // Every test starts from the state the module has when the library loads.
  void SetUp() override {
    g_ScriptModule.refCount = 1;
    g_ScriptModule.moduleName = nullptr;
    g_ScriptModule.classIndex = 0;
  }
  // The stand-in pointers below must not outlive the test.
  void TearDown() override {
    g_pHost = savedHost;
    g_pAllocator = savedAllocator;
  }

  // Adds one reference per call, so the count is 2 after the first. The host and allocator it
  // passes are bare addresses with no object behind them: a test may compare them but must not
  // call through them.
  IScriptModule* Init(const char* name) {
    IScriptModule* module = reinterpret_cast<IScriptModule*>(0x1);  // must be overwritten
    EXPECT_EQ(1, ScriptModuleInit(name, host, 0, allocator, &module));
    return module;
  }

  // Read while the fixture is constructed, before Init replaces the globals, so they hold what
  // TearDown has to put back.
  IScriptHost* const savedHost = g_pHost;
  IMalloc* const savedAllocator = g_pAllocator;
  IScriptHost* host = reinterpret_cast<IScriptHost*>(0x1000);
  IMalloc* allocator = reinterpret_cast<IMalloc*>(0x2000);
};

// In table order, which the vector comparison checks too. Other tests rely on the first three
// positions.
const std::vector<std::string> kClassNames = {
    "TrapRandomness",   "TrapRandomTimer",  "TrapRelayRepeat", "UnlinkOnContained", "DoorFrobInert",
    "TrapDisarmPlayer", "TolvaneObjective", "TrapRenderFlash", "BloodSword",        "TolvaneValidator"};

TEST_F(ModuleEntryTest, InitStoresPointersAndHandsOutOneReference) {
  const char name[] = "tolvane";
  IScriptModule* module = Init(name);
  EXPECT_EQ(static_cast<IScriptModule*>(&g_ScriptModule), module);
  EXPECT_EQ(2U, g_ScriptModule.refCount);
  // Compares addresses, not text: the module keeps the caller's pointer, so the array must outlive
  // its use.
  EXPECT_EQ(name, module->GetModuleName());
  EXPECT_EQ(host, g_pHost);
  EXPECT_EQ(allocator, g_pAllocator);

  const char other[] = "renamed";
  Init(other);
  EXPECT_EQ(3U, g_ScriptModule.refCount);
  EXPECT_EQ(other, module->GetModuleName());
}

TEST_F(ModuleEntryTest, ClassIterationYieldsEveryRowThenNull) {
  // A name unlike the rows' own shows that their moduleName does not come from Init.
  IScriptModule* module = Init("some other name");
  std::vector<std::string> names;
  for (const sScrClassEntry* row = module->FirstClassEntry(nullptr); row != nullptr;
       row = module->NextClassEntry(nullptr)) {
    EXPECT_STREQ("tolvane", row->moduleName);
    ASSERT_NE(nullptr, row->baseClassName);
    EXPECT_STREQ("", row->baseClassName);
    EXPECT_NE(nullptr, row->factory);
    names.emplace_back(row->className);
  }
  EXPECT_EQ(kClassNames, names);
  EXPECT_EQ(10U, g_ClassCount);
  // Past the end the answer stays null, until FirstClassEntry goes back to row 0.
  EXPECT_EQ(nullptr, module->NextClassEntry(nullptr));
  EXPECT_EQ(module->FirstClassEntry(nullptr), &g_ClassTable[0]);
}

TEST_F(ModuleEntryTest, NextBeforeFirstAnswersRowOneAndEndLeavesTheCursor) {
  IScriptModule* module = Init("tolvane");
  // The cursor moves before the row is read: from 0 it goes to 1, so row 0 is skipped.
  // EndClassEntries leaves it at 1, and the next call gives row 2.
  const sScrClassEntry* row = module->NextClassEntry(nullptr);
  ASSERT_NE(nullptr, row);
  EXPECT_STREQ("TrapRandomTimer", row->className);
  module->EndClassEntries(nullptr);
  EXPECT_STREQ("TrapRelayRepeat", module->NextClassEntry(nullptr)->className);
}

TEST_F(ModuleEntryTest, QueryInterfaceOffersOnlyUnknownAndScriptModule) {
  IScriptModule* module = Init("tolvane");
  void* out = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(E_NOINTERFACE, module->QueryInterface(IID_IScript, &out));
  // A refusal overwrites the caller's pointer with null and takes no reference.
  EXPECT_EQ(nullptr, out);
  EXPECT_EQ(2U, g_ScriptModule.refCount);

  for (const GUID& iid : {IID_IUnknown, IID_IScriptModule}) {
    EXPECT_EQ(S_OK, module->QueryInterface(iid, &out));
    EXPECT_EQ(static_cast<IScriptModule*>(&g_ScriptModule), out);
  }
  // Two from SetUp and Init, and one for each successful query.
  EXPECT_EQ(4U, g_ScriptModule.refCount);
}

TEST_F(ModuleEntryTest, ReleaseStopsAtZeroAndKeepsTheObjectUsable) {
  IScriptModule* module = Init("tolvane");
  EXPECT_EQ(1U, module->Release());
  EXPECT_EQ(0U, module->Release());
  // At zero the unsigned count stays put instead of wrapping round.
  EXPECT_EQ(0U, module->Release());
  EXPECT_STREQ("TrapRandomness", module->FirstClassEntry(nullptr)->className);
  EXPECT_EQ(1U, module->AddRef());
}

}  // namespace
