// Relay loops through the engine's synchronous delivery: an object that
// relays to itself, or a cycle through several, ends after as many nested
// deliveries as the module allows, with one debug line naming the script,
// its object and the message that was not delivered.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>

#include "framework/nested_delivery.h"
#include "tests/native/engine_fixture.h"
#include "tests/native/scripts_test_support.h"

namespace {

using namespace scripts_test;

struct LoopCase {
  const char* name;
  void (*build)(Engine& engine, ObjectId a, ObjectId b);
  const char* reporter;  // the script on a, whose delivery would go too deep
};

std::ostream& operator<<(std::ostream& out, const LoopCase& c) { return out << c.name; }

const LoopCase kLoops[] = {
    {"TrapRandomness to itself",
     [](Engine& engine, ObjectId a, ObjectId /*b*/) {
       engine.Attach(a, "TrapRandomness");
       engine.CreateLink("ControlDevice", a, a);
     },
     "TrapRandomness"},
    {"TolvaneValidator to itself",
     [](Engine& engine, ObjectId a, ObjectId /*b*/) {
       engine.Attach(a, "TolvaneValidator");
       engine.CreateLink("ScriptParams", a, a, "0");
     },
     "TolvaneValidator"},
    {"TolvaneValidator and TrapRandomness in a cycle",
     [](Engine& engine, ObjectId a, ObjectId b) {
       engine.Attach(a, "TolvaneValidator");
       engine.CreateLink("ScriptParams", a, b, "0");
       engine.Attach(b, "TrapRandomness");
       engine.CreateLink("ControlDevice", b, a);
     },
     "TolvaneValidator"},
    {"TrapRelayRepeat to itself, along links",
     [](Engine& engine, ObjectId a, ObjectId /*b*/) {
       engine.Attach(a, "TrapRelayRepeat");
       engine.SetDesignNote(a, "repeat=1");
       engine.CreateLink("ControlDevice", a, a);
     },
     "TrapRelayRepeat"},
    {"TrapRelayRepeat and TrapRandomness in a cycle, both kinds counted",
     [](Engine& engine, ObjectId a, ObjectId b) {
       engine.Attach(a, "TrapRelayRepeat");
       engine.SetDesignNote(a, "repeat=1");
       engine.CreateLink("ControlDevice", a, b);
       engine.Attach(b, "TrapRandomness");
       engine.CreateLink("ControlDevice", b, a);
     },
     "TrapRelayRepeat"},
};

class RelayLoopTest : public EngineTest, public ::testing::WithParamInterface<LoopCase> {
protected:
  std::size_t DeliveriesStarted() const {
    return engine.CallCount("IScriptHost::DeliverMessage") + engine.CallCount("ILinkSrv::SendAlongLinks");
  }

  const ObjectId a = engine.CreateObject("a");
  const ObjectId b = engine.CreateObject("b");
};

// The count goes back down as the loop unwinds: a second "TurnOn" loops as
// deep as the first.
TEST_P(RelayLoopTest, EndsAtTheLimitWithOneDebugLine) {
  GetParam().build(engine, a, b);
  const std::array<std::string, 8> report = {GetParam().reporter,
                                             " #" + std::to_string(a) + ": ",
                                             "Relays nested too deeply, not delivered: ",
                                             "TurnOn",
                                             "",
                                             "",
                                             "",
                                             ""};
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    engine.ClearCalls();
    engine.ClearEffects();

    EXPECT_EQ(0, engine.Send(a, "TurnOn"));

    EXPECT_EQ(static_cast<std::size_t>(kMaxNestedDeliveries), DeliveriesStarted());
    EXPECT_EQ(static_cast<std::size_t>(kMaxNestedDeliveries) + 1, engine.Messages("TurnOn").size());
    const auto lines = engine.DebugLines();
    ASSERT_EQ(1U, lines.size());
    EXPECT_EQ(report, lines[0].parts);
    EXPECT_TRUE(EngineBalanced(engine));
  }
}

INSTANTIATE_TEST_SUITE_P(Loops, RelayLoopTest, ::testing::ValuesIn(kLoops));

// Here an object relays to itself along two links: each level doubles the
// deliveries, and the loop ends once as many have started as a cascade may
// start, with one debug line. A second "TurnOn" goes as far as the first.
TEST_F(EngineTest, RelayLoopThatFansOutEndsAtTheCascadeLimit) {
  const ObjectId repeater = engine.CreateObject("repeater");
  engine.Attach(repeater, "TrapRelayRepeat");
  engine.SetDesignNote(repeater, "repeat=1");
  engine.CreateLink("ControlDevice", repeater, repeater);
  engine.CreateLink("ControlDevice", repeater, repeater);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    engine.ClearCalls();
    engine.ClearEffects();

    engine.Send(repeater, "TurnOn");

    EXPECT_EQ(static_cast<std::size_t>(kMaxCascadeDeliveries), engine.CallCount("ILinkSrv::SendAlongLinks"));
    EXPECT_EQ(1U, engine.DebugLines().size());
  }
}

// Each "TurnOn" the loop brings back finds no series running yet, as the
// first has not scheduled its timer: they make one series between them, every
// one leaving its relays still to come to it, and no timer that nothing would
// cancel relays on for ever.
TEST_F(EngineTest, TrapRelayRepeatInALoopRunsOneSeries) {
  const ObjectId repeater = engine.CreateObject("repeater");
  engine.Attach(repeater, "TrapRelayRepeat");
  engine.SetDesignNote(repeater, "repeat=2;interval=100");
  engine.CreateLink("ControlDevice", repeater, repeater);

  engine.Send(repeater, "TurnOn");

  const auto timers = engine.PendingTimers();
  ASSERT_EQ(1U, timers.size());
  EXPECT_EQ(Int(timers[0].handle), engine.Datum(repeater, "cScr_RepeatingRelay", "m_hTimerHandle"));
  EXPECT_EQ(Int(kMaxNestedDeliveries + 1), engine.Datum(repeater, "cScr_RepeatingRelay", "m_iRepeatCount"));
}

}  // namespace
