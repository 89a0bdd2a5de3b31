// Each script's main path, from attaching it on, with the module's own heap
// failing once for each allocation the path makes there. Every run must end
// with every reference given back, no live engine block and no misuse, and
// the failure must show in one of the ways the table allows for the path:
// - refused: the factory answers null, and the engine has no instance;
// - harmless: everything the script does is as without the failure;
// - reported: otherwise, with one debug line more, saying what failed.
#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>

#include "memory_engine/module_heap.h"
#include "module/class_table.h"
#include "module/script_module.h"
#include "tests/native/engine_fixture.h"
#include "tests/native/script_main_paths.h"
#include "tests/native/scripts_test_support.h"

namespace {

using namespace scripts_test;
namespace module_heap = memory_engine::module_heap;

// The ways a failed allocation may show, as bits.
constexpr unsigned kRefused = 1;
constexpr unsigned kReported = 2;
constexpr unsigned kHarmless = 4;

// The outcomes the module heap may have on each script's path. TrapRandomness
// gathers its targets in a list on the module's heap: a failure there fails
// the handler, which says so. (Natively the list grows in library code shared
// with the rest of the program, which counts on the program's heap; in the
// DLL it is the module's.)
unsigned Allowed(const std::string& script) {
  return script == "TrapRandomness" ? kRefused | kReported | kHarmless : kRefused | kHarmless;
}

std::string Text(const memory_engine::Value& value) {
  return std::visit(
      [](const auto& held) {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::monostate>) {
          return std::string("none");
        } else if constexpr (std::is_same_v<Held, std::string>) {
          return '"' + held + '"';
        } else if constexpr (std::is_same_v<Held, memory_engine::Vector3>) {
          return std::to_string(held.x) + ',' + std::to_string(held.y) + ',' + std::to_string(held.z);
        } else {
          return std::to_string(held);
        }
      },
      value);
}

// What the scripts did that a designer could see: the messages delivered,
// the timers left and the debug lines.
std::string Seen(const Engine& engine) {
  std::ostringstream seen;
  for (const auto& message : engine.Messages()) {
    seen << message.name << ' ' << message.sender << "->" << message.receiver << ' ' << Text(message.data1) << '\n';
  }
  seen << engine.PendingTimers().size() << " timers\n";
  for (const auto& line : engine.DebugLines()) {
    seen << line.line << '\n';
  }
  return seen.str();
}

struct PathRun {
  std::size_t allocations;  // the module's, on the path
  std::size_t debugLines;
  std::string seen;
  unsigned outcome = 0;  // 0 when nothing failed
};

// failing: the ordinal, counted from the start of the path, of the module's
// allocation that fails; 0 for none, and then `without` is not read.
PathRun RunFailing(const ScriptMainPath& path, std::size_t failing, const PathRun& without) {
  Engine engine(&ScriptModuleInit);
  const ObjectId self = engine.CreateObject("self");
  const ObjectId device = engine.CreateObject("device");
  const std::size_t before = module_heap::AllocationCount();
  module_heap::FailAllocation(failing);

  path.run(engine, self, device);

  module_heap::FailAllocation(0);
  PathRun run{module_heap::AllocationCount() - before, engine.DebugLines().size(), Seen(engine)};
  if (failing != 0) {
    run.outcome = engine.Instance(self, path.script) == nullptr ? kRefused
                  : run.seen == without.seen                    ? kHarmless
                  : run.debugLines == without.debugLines + 1    ? kReported
                                                                : 0;
  }
  engine.ReleaseScripts();
  EXPECT_TRUE(EngineBalanced(engine));
  return run;
}

class ModuleHeapFailureTest : public ::testing::TestWithParam<ScriptMainPath> {};

// An instance of the class built apart from any level; its factory and its
// release call nothing of the engine.
IScript* BuildApart(const std::string& script) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(g_ClassCount); ++i) {
    if (script == g_ClassTable[i].className) {
      return g_ClassTable[i].factory(g_ClassTable[i].className, 999999);
    }
  }
  return nullptr;
}

TEST_P(ModuleHeapFailureTest, EachAllocationOfThePathMayFail) {
  // The first instance of a class also builds the class's handler table,
  // which lives as long as an instance of the class does. As in a level,
  // another instance lives through the sweep, which measures the path's own
  // allocations.
  IScript* neighbour = BuildApart(GetParam().script);
  ASSERT_NE(nullptr, neighbour);
  const PathRun without = RunFailing(GetParam(), 0, {});
  // At least the instance itself and its copy of its name.
  ASSERT_GE(without.allocations, 2U);
  for (std::size_t failing = 1; failing <= without.allocations; ++failing) {
    SCOPED_TRACE("failing allocation " + std::to_string(failing) + " of " + std::to_string(without.allocations));
    const PathRun run = RunFailing(GetParam(), failing, without);
    EXPECT_NE(0U, run.outcome & Allowed(GetParam().script)) << "the script did this instead:\n"
                                                            << run.seen << "of:\n"
                                                            << without.seen;
  }
  neighbour->Release();
}

INSTANTIATE_TEST_SUITE_P(Scripts, ModuleHeapFailureTest, ::testing::ValuesIn(kScriptMainPaths));

}  // namespace
