// TolvaneValidator: "Validate" with an integer selects the "ScriptParams"
// link whose data is that number in decimal; "TurnOn" and "TurnOff" go on to
// its destination, from the first sender.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/native/memory_engine_probe.h"
#include "tests/native/scripts_test_support.h"

namespace {

using namespace scripts_test;
using memory_engine::Delivery;
using memory_engine::Message;
using memory_engine::Vector3;

// Drives the validator script through a test engine, with probe scripts on the link targets
// recording what gets through. The usual path is Target() to link an object, Select() to store a
// number in the script, then a TurnOn or TurnOff whose arrival is read back with Reached(). The
// stored number can also be read directly as the script datum m_iValidateParam, which is looked up
// under the class name below, so that name has to match the one the script stores under. The
// probe's record is static, shared by all probes, and has to be cleared between cases that reuse
// the fixture.
constexpr const char kClass[] = "cScr_Validator";

class TolvaneValidatorTest : public ProbeEngineTest {
protected:
  void SetUp() override {
    ProbeEngineTest::SetUp();
    engine.Attach(validator, "TolvaneValidator");
    engine.Send(validator, "BeginScript");
  }

  // A target with a probe on it, linked with that data.
  ObjectId Target(const std::string& data) {
    // The counter is raised before use, so names run from "target 1" and stay distinct even when
    // two targets share the same link data.
    const ObjectId target = engine.CreateObject("target " + std::to_string(++targets));
    engine.CreateLink("ScriptParams", validator, target, data);
    engine.Attach(target, "ProbeA");
    return target;
  }

  // The objects that received a forwarded message.
  static std::vector<ObjectId> Reached() {
    std::vector<ObjectId> reached;
    // Order and repeats are kept, so comparing with a one-element vector also proves that the
    // message arrived exactly once.
    for (const auto& seen : ProbeScript::Seen()) {
      reached.push_back(seen.object);
    }
    return reached;
  }

  void Select(std::int32_t value) { engine.Send(validator, "Validate", Int(value)); }
  // An absent datum gives an empty optional, which is unequal to any Int() and so fails the
  // comparison instead of passing for 0.
  std::optional<Value> Selected() const { return engine.Datum(validator, kClass, "m_iValidateParam"); }

  // Initialised before SetUp() runs; the engine belongs to the base class and therefore already
  // exists here.
  const ObjectId validator = engine.CreateObject("validator");
  int targets = 0;
};

// The cases share one script and depend on their order: a rejected value must leave the number
// chosen before it. After integer -5, the string, the empty value and the vector all still show
// -5, and float 9.0 after integer 0 shows 0.
TEST_F(TolvaneValidatorTest, OnlyIntegerValidateDataChangesTheSelection) {
  const struct {
    const char* what;
    Value data;
    std::int32_t selected;
  } cases[] = {{"integer 3", Int(3), 3},    {"float 3.0", Value{3.0F}, 3},
               {"integer -5", Int(-5), -5}, {"string \"7\"", Value{std::string("7")}, -5},
               {"empty", Value{}, -5},      {"vector", Value{Vector3{7, 7, 7}}, -5},
               {"integer 0", Int(0), 0},    {"float 9.0", Value{9.0F}, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Ignored data still answers 0, so the sender can't tell from the answer whether the selection
    // changed.
    EXPECT_EQ(0, engine.Send(validator, "Validate", c.data));
    EXPECT_EQ(Int(c.selected), Selected());
  }
}

TEST_F(TolvaneValidatorTest, TheSelectedNumberInDecimalPicksTheTarget) {
  const ObjectId zero = Target("0");
  const ObjectId three = Target("3");
  const ObjectId minusFive = Target("-5");
  const ObjectId twelve = Target("12");
  const ObjectId lowest = Target("-2147483648");
  const ObjectId highest = Target("2147483647");
  // These three equal 3 or 12 as numbers but not as text; they are never expected to receive
  // anything, which pins the match to the exact decimal string.
  Target("03");
  Target("3 ");
  Target("+12");
  // The last two values match no link: "3" is merely the start of "30", and "5" the end of "-5",
  // so a partial match would show up here.
  const struct {
    std::int32_t value;
    ObjectId target;  // 0: none
  } cases[] = {{0, zero},
               {3, three},
               {-5, minusFive},
               {12, twelve},
               {std::numeric_limits<std::int32_t>::min(), lowest},
               {std::numeric_limits<std::int32_t>::max(), highest},
               {30, 0},
               {5, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Select(c.value);
    // Drops what the previous case delivered, since the record outlives a single message.
    ProbeScript::Seen().clear();

    // Forwarding gives the target's answer, 0 here; with no matching link the script answers 1.
    EXPECT_EQ(c.target != 0 ? 0 : 1, engine.Send(validator, "TurnOn"));

    EXPECT_EQ(c.target != 0 ? std::vector<ObjectId>{c.target} : std::vector<ObjectId>{}, Reached());
  }
}

TEST_F(TolvaneValidatorTest, OfTwoLinksWithTheSameDataTheLastVisitedWins) {
  Target("2");
  // Linked second with the same data; the first target must stay silent, so the message goes to
  // one destination and not to both.
  const ObjectId last = Target("2");
  Select(2);

  engine.Send(validator, "TurnOff");

  EXPECT_EQ(std::vector<ObjectId>{last}, Reached());
}

TEST_F(TolvaneValidatorTest, WithoutLinksNothingIsSent) {
  // A link of another kind, with data that looks like a number, must not be taken for a parameter
  // link.
  engine.CreateLink("ControlDevice", validator, engine.CreateObject("device"), std::string("0"));

  EXPECT_EQ(1, engine.Send(validator, "TurnOn"));
  EXPECT_EQ(1, engine.Send(validator, "TurnOff"));

  EXPECT_EQ(0U, engine.CallCount("IScriptHost::DeliverMessage"));
}

// The very record goes on, with its name, sender, time and data; the
// target's answer reaches the first sender; the receiver is put back.
TEST_F(TolvaneValidatorTest, TheMessageGoesOnAsItCameAndTheReplyComesBack) {
  const ObjectId target = Target("1");
  Select(1);
  // The receiver has to be checked in here, while the target is handling the message, because it
  // is the validator again once Deliver() returns.
  ProbeScript::OnMessage() = [&](ProbeScript&, sScrMsg& message, cScrValue* reply) {
    EXPECT_EQ(target, message.receiver);
    reply->SetInt(99);
    return 0;
  };
  // The lower-case name shows that message names are matched without regard to case.
  for (const char* name : {"TurnOn", "turnoff"}) {
    SCOPED_TRACE(name);
    sScrMsg message(44, validator, name);
    message.time = 1234;
    message.flags = 5;
    message.data1 = IntValue(8);
    cScrValue reply = EmptyValue();

    // Delivers this very record, so that its receiver and the reply can be examined afterwards.
    EXPECT_EQ(0, engine.Deliver(message, &reply));

    EXPECT_EQ(validator, message.receiver);
    EXPECT_EQ(kScrInt, reply.type);
    EXPECT_EQ(99, reply.value.i);
    const auto forwarded = engine.Messages(name, target);
    ASSERT_EQ(1U, forwarded.size());
    EXPECT_EQ(44, forwarded[0].sender);
    EXPECT_EQ(1234, forwarded[0].time);
    EXPECT_EQ(Int(8), forwarded[0].data1);
  }
}

TEST_F(TolvaneValidatorTest, ASelectionSurvivesReload) {
  const ObjectId seven = Target("7");
  Select(7);

  engine.SaveAndReload();
  // The script is started again as after a real load, and this must not reset the stored 7; no new
  // Validate is sent.
  engine.Send(validator, "BeginScript");
  engine.Send(validator, "TurnOn");

  EXPECT_EQ(std::vector<ObjectId>{seven}, Reached());
}

TEST_F(TolvaneValidatorTest, AMissingLinkServiceIsReportedAndTheReceiverIsUntouched) {
  Target("0");
  // One service is withdrawn at a time and restored at the end of the pass, so the reported name
  // can be tied to the right one.
  for (const sWithdrawn& missing : {Without<ILinkSrv>("ILinkSrv"), Without<ILinkToolsSrv>("ILinkToolsSrv")}) {
    SCOPED_TRACE(missing.name);
    engine.ClearEffects();
    missing.withdraw(engine);
    sScrMsg message(0, validator, "TurnOn");
    cScrValue reply = EmptyValue();

    EXPECT_EQ(1, engine.Deliver(message, &reply));

    EXPECT_TRUE(ReportedFailure(engine, "TolvaneValidator", validator, MissingService(missing.name)));
    // Forwarding changes the receiver for a while; a failure on the way must not leave it pointing
    // elsewhere.
    EXPECT_EQ(validator, message.receiver);
    EXPECT_TRUE(Reached().empty());
    EXPECT_TRUE(EngineBalanced(engine));
    missing.restore(engine);
  }
}

}  // namespace
