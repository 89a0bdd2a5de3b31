// The scripts' main paths with the engine's allocator failing, once for each
// allocation a path makes. The engine then hands out an empty value where a
// text would have been. Every run must end with every reference given back,
// no live block and no misuse, and the failure must be harmless or reported.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "module/script_module.h"
#include "tests/native/engine_fixture.h"
#include "tests/native/script_main_paths.h"
#include "tests/native/scripts_test_support.h"

namespace {

using namespace scripts_test;
using memory_engine::FlashShown;
using memory_engine::Message;

void Swing(Engine& engine, ObjectId sword) {
  engine.Send(sword, "FrobInvBegin");
  Message physical("PhysMadePhysical", sword);
  physical.time = 0;
  engine.Send(physical);
  Message nonPhysical("PhysMadeNonPhysical", sword);
  nonPhysical.time = 500;
  engine.Send(nonPhysical);
}

// The "TurnOn" relays that reached the device, each carrying `data`.
bool RelayedOnceWith(const Engine& engine, ObjectId device, const Value& data) {
  const auto relays = engine.Messages("TurnOn", device);
  return relays.size() == 1 && relays[0].data1 == data;
}

struct AllocationCase {
  const char* path;
  void (*setUp)(Engine& engine, ObjectId self, ObjectId device);
  void (*run)(Engine& engine, ObjectId self);
  std::size_t allocations;  // the engine's, on the path, when none fails
  // Whether the failure is reported (one debug line) or harmless, and then
  // what the script does instead, which `outcome` checks.
  bool reported;
  const char* instead;
  bool (*outcome)(const Engine& engine, ObjectId self, ObjectId device);
};

std::ostream& operator<<(std::ostream& out, const AllocationCase& c) { return out << c.path; }

const AllocationCase kCases[] = {
    {"TrapRelayRepeat turned on; the note",
     [](Engine& engine, ObjectId self, ObjectId device) {
       engine.Attach(self, "TrapRelayRepeat");
       engine.SetDesignNote(self, "repeat=2;interval=100");
       engine.CreateLink("ControlDevice", self, device);
     },
     [](Engine& engine, ObjectId self) { engine.Send(self, "TurnOn"); }, 1, false, "as without a note: no relay",
     [](const Engine& engine, ObjectId /*self*/, ObjectId device) {
       return engine.Messages("TurnOn", device).empty() && engine.PendingTimers().empty();
     }},
    {"TrapRandomTimer turned on, its timer fires; the note",
     [](Engine& engine, ObjectId self, ObjectId device) {
       engine.Attach(self, "TrapRandomTimer");
       engine.SetDesignNote(self, "min_time=10;max_time=20");
       engine.CreateLink("ControlDevice", self, device);
     },
     [](Engine& engine, ObjectId self) {
       engine.Send(self, "TurnOn");
       engine.Advance(20);
     },
     1, false, "as without a note: a delay between 0 and 0",
     [](const Engine& engine, ObjectId /*self*/, ObjectId device) {
       return engine.CallsTo("IDataSrv::DrawRandomInt").at(0).args == std::vector<std::int32_t>{0, 0} &&
              RelayedOnceWith(engine, device, {});
     }},
    {"TrapRandomTimer relaying a text; the text in \"TurnOn\", in \"Timer\", in the relay",
     [](Engine& engine, ObjectId self, ObjectId device) {
       engine.Attach(self, "TrapRandomTimer");
       engine.CreateLink("ControlDevice", self, device);
     },
     [](Engine& engine, ObjectId self) {
       engine.Send(self, "TurnOn", Value{std::string("abc")});
       engine.Advance(0);
     },
     3, false, "the relay goes without its text",
     [](const Engine& engine, ObjectId /*self*/, ObjectId device) { return RelayedOnceWith(engine, device, {}); }},
    {"TrapRandomness relaying a text; the text in \"TurnOn\"",
     [](Engine& engine, ObjectId self, ObjectId device) {
       engine.Attach(self, "TrapRandomness");
       engine.CreateLink("ControlDevice", self, device);
     },
     [](Engine& engine, ObjectId self) { engine.Send(self, "TurnOn", Value{std::string("abc")}); }, 1, false,
     "the relay goes without its text",
     [](const Engine& engine, ObjectId /*self*/, ObjectId device) { return RelayedOnceWith(engine, device, {}); }},
    {"DoorFrobInert slain; the note",
     [](Engine& engine, ObjectId self, ObjectId /*device*/) {
       engine.Attach(self, "DoorFrobInert");
       engine.SetDesignNote(self, "breakable=1");
     },
     [](Engine& engine, ObjectId self) { engine.Send(self, "Slain"); }, 1, false,
     "as without a note: not breakable, the door lives on",
     [](const Engine& engine, ObjectId self, ObjectId /*device*/) {
       return !engine.Datum(self, "cScr_DoorFrobInert", "m_iDoorIsDead").has_value();
     }},
    {"BloodSword swung after a frob; the note",
     [](Engine& engine, ObjectId self, ObjectId device) {
       engine.Attach(self, "BloodSword");
       engine.SetDesignNote(self, "noflash=1");
       engine.SetDatum(self, "cScr_BloodSword", "m_iInInventory", Int(1));
       engine.CreateLink("ParticleAttachement", device, self);
     },
     &Swing, 1, false, "as without a note: the flash shows",
     [](const Engine& engine, ObjectId /*self*/, ObjectId /*device*/) {
       return engine.EffectsOf<FlashShown>().size() == 1;
     }},
};

class AllocationFailureTest : public ::testing::TestWithParam<AllocationCase> {};

// failing: the ordinal, counted from the start of the path, of the
// allocation that fails; 0 for none. Answers the allocations made.
std::size_t RunFailing(const AllocationCase& c, std::size_t failing) {
  Engine engine(&ScriptModuleInit);
  const ObjectId self = engine.CreateObject("self");
  const ObjectId device = engine.CreateObject("device");
  c.setUp(engine, self, device);
  engine.Allocator().FailAllocation(failing);
  const std::size_t before = engine.Allocator().AllocationCount();

  c.run(engine, self);

  const std::size_t made = engine.Allocator().AllocationCount() - before;
  if (failing != 0) {
    EXPECT_EQ(c.reported ? 1U : 0U, engine.DebugLines().size());
    EXPECT_TRUE(c.outcome(engine, self, device)) << c.instead;
  }
  engine.ReleaseScripts();
  EXPECT_TRUE(EngineBalanced(engine));
  return made;
}

TEST_P(AllocationFailureTest, EachAllocationOfThePathMayFail) {
  ASSERT_EQ(GetParam().allocations, RunFailing(GetParam(), 0));
  for (std::size_t failing = 1; failing <= GetParam().allocations; ++failing) {
    SCOPED_TRACE(failing);
    RunFailing(GetParam(), failing);
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, AllocationFailureTest, ::testing::ValuesIn(kCases));

// Numbers only cross on these paths: the engine allocates nothing, so there
// is no allocation to fail.
TEST(AllocationFailureTest, TheOtherMainPathsAllocateNothing) {
  const std::set<std::string> numbersOnly = {"UnlinkOnContained", "TolvaneValidator", "TolvaneObjective",
                                             "TrapDisarmPlayer", "TrapRenderFlash"};
  for (const ScriptMainPath& path : kScriptMainPaths) {
    if (numbersOnly.count(path.script) == 0) {
      continue;
    }
    SCOPED_TRACE(path.script);
    Engine engine(&ScriptModuleInit);
    const ObjectId self = engine.CreateObject("self");
    const ObjectId other = engine.CreateObject("other");

    path.run(engine, self, other);

    EXPECT_EQ(0U, engine.Allocator().AllocationCount());
    EXPECT_TRUE(engine.DebugLines().empty());
    engine.ReleaseScripts();
    EXPECT_TRUE(EngineBalanced(engine));
  }
}

}  // namespace
