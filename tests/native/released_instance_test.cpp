// An engine may drop an object's scripts while a delivery that one of them
// started is under way, without holding the instance meanwhile. The handler
// that started it goes on with a live instance, which goes only afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/native/memory_engine_probe.h"
#include "tests/native/scripts_test_support.h"

namespace {

using namespace scripts_test;

struct ReleaseCase {
  const char* script;
  void (*setUp)(Engine& engine, ObjectId object);
  // What the handler did after its relay came back, read from the engine.
  bool (*finished)(const Engine& engine, ObjectId object);
};

std::ostream& operator<<(std::ostream& out, const ReleaseCase& c) { return out << c.script; }

const ReleaseCase kCases[] = {
    // The relay succeeds on the first roll; the lock is written after it.
    {"TolvaneObjective",
     [](Engine& engine, ObjectId object) {
       engine.SetDatum(object, "cScr_TolvaneObjective", "m_iTriggerChance", Int(100));
       engine.QueueRandomReal(0.0F);
     },
     [](const Engine& engine, ObjectId object) { return engine.Property(object, "Locked") == Value{1}; }},
    // The first of two relays; the series' timer is stored after it.
    {"TrapRelayRepeat", [](Engine& engine, ObjectId object) { engine.SetDesignNote(object, "repeat=2;interval=100"); },
     [](const Engine& engine, ObjectId object) {
       return engine.PendingTimers().size() == 1 &&
              engine.Datum(object, "cScr_RepeatingRelay", "m_hTimerHandle") == Value{engine.PendingTimers()[0].handle};
     }},
};

class ReleasedInstanceTest : public ProbeEngineTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleasedInstanceTest, HandlerFinishesAndTheInstanceGoesAfterwards) {
  const ObjectId object = engine.CreateObject("trap");
  const ObjectId device = engine.CreateObject("device");
  engine.CreateLink("ControlDevice", object, device);
  GetParam().setUp(engine, object);
  engine.Attach(device, "ProbeA");
  IScript* script = engine.Attach(object, GetParam().script);
  ASSERT_NE(nullptr, script);
  // The device drops every script, the engine's reference to the trap included.
  ProbeScript::OnMessage() = [this](ProbeScript& /*probe*/, sScrMsg& /*message*/, cScrValue* /*reply*/) {
    engine.ReleaseScripts();
    return 1;
  };
  sScrMsg turnOn(0, object, "TurnOn");
  cScrValue reply = EmptyValue();

  // Called as an engine that holds no reference of its own during the call.
  EXPECT_EQ(0, script->HandleMessage(&turnOn, &reply, 0));

  EXPECT_EQ(1U, engine.Messages("TurnOn", device).size());
  EXPECT_TRUE(GetParam().finished(engine, object));
  EXPECT_EQ(nullptr, engine.Instance(object, GetParam().script));
  EXPECT_EQ(1, ProbeScript::Destroyed());
}

INSTANTIATE_TEST_SUITE_P(Scripts, ReleasedInstanceTest, ::testing::ValuesIn(kCases));

}  // namespace
