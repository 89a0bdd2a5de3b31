// TrapRandomness: "TurnOn" and "TurnOff" passed on to one "ControlDevice"
// target drawn at random, as if the trap had sent them.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/script.h"
#include "tests/native/engine_fixture.h"
#include "tests/native/scripts_test_support.h"

namespace {

using namespace scripts_test;

// A record's common part copied word for word; final, so a copy is only ever
// destroyed as itself.
struct RecordedMsg final : sScrMsg {
  // Takes only the sScrMsg part of whatever arrives. A text value still refers to the incoming
  // message's block, so compare its words and do not read the text once that block is freed.
  explicit RecordedMsg(const sScrMsg& message) : sScrMsg(message) {}
};

// Keeps the raw records it receives, so a test can compare them word for word.
class cScr_Recorder : public cScript {
public:
  using cScript::cScript;
  void RegisterHandlers() override {
    cScript::RegisterHandlers();
    // Registered under the empty name, the handler takes messages of every name, so spellings such
    // as "turnoff" are recorded too.
    RegisterHandler("", &cScr_Recorder::Record);
  }
  std::int32_t Record(sScrMsg* message, cScrValue* reply, std::uint32_t /*hostArg*/) {
    records.emplace_back(*message);
    // Copied as it stood on arrival, which lets a test check that the relay started with an empty
    // reply.
    replies.push_back(*reply);
    return 1;
  }

  std::vector<RecordedMsg> records;
  std::vector<cScrValue> replies;
};

// Answers every message with a text, as a target may.
class cScr_TextReplier : public cScript {
public:
  using cScript::cScript;
  void RegisterHandlers() override {
    cScript::RegisterHandlers();
    RegisterHandler("", &cScr_TextReplier::Reply);
  }
  std::int32_t Reply(sScrMsg* /*message*/, cScrValue* reply, std::uint32_t /*hostArg*/) {
    // The text occupies a block from the engine's allocator, which somebody has to free after it
    // has travelled back.
    reply->SetString("done");
    return 0;
  }
};

// Only the script is attached here. Each test makes its own links, because their number decides
// the bounds of the draw.
class TrapRandomnessTest : public EngineTest {
protected:
  void SetUp() override { engine.Attach(trap, "TrapRandomness"); }

  // Three "ControlDevice" links, to a, a and b in the cursor's order.
  void LinkDevices() {
    engine.CreateLink("ControlDevice", trap, a);
    engine.CreateLink("ControlDevice", trap, a);
    engine.CreateLink("ControlDevice", trap, b);
  }

  const ObjectId trap = engine.CreateObject("trap");
  const ObjectId a = engine.CreateObject("a");
  const ObjectId b = engine.CreateObject("b");
};

// The upper bound is the number of targets less one, so three links give 0 to 2. Links are listed
// last first and doubled targets stay doubled, which makes a twice as likely as b.
TEST_F(TrapRandomnessTest, SendsToTheDrawnEntryOfTheTargetsInReverseCursorOrder) {
  LinkDevices();
  // If this link were counted as a target, the bounds would be 0 to 3.
  engine.CreateLink("ScriptParams", trap, engine.CreateObject("not a device"));
  // The list is b, a, a: the doubled target answers two of the three draws.
  const struct {
    std::int32_t drawn;
    ObjectId receiver;
  } cases[] = {{0, b}, {1, a}, {2, a}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drawn);
    // Both logs are emptied for each draw, since the checks below expect one draw and one message.
    engine.ClearEffects();
    engine.ClearCalls();
    engine.QueueRandomInt(c.drawn);

    EXPECT_EQ(0, engine.Send(trap, "TurnOn", Int(5), 77));

    const auto draws = engine.CallsTo("IDataSrv::DrawRandomInt");
    ASSERT_EQ(1U, draws.size());
    EXPECT_EQ((std::vector<std::int32_t>{0, 2}), draws[0].args);
    const auto sent = SentBy(engine, trap);
    ASSERT_EQ(1U, sent.size());
    EXPECT_EQ(c.receiver, sent[0].receiver);
    EXPECT_EQ("TurnOn", sent[0].name);
    EXPECT_EQ(Int(5), sent[0].data1);
    EXPECT_TRUE(EngineBalanced(engine));
  }
}

// The link services are released before the message is delivered, while the data and lock services
// are still held during delivery and are released afterwards, in that order.
TEST_F(TrapRandomnessTest, GivesTheServicesBackAfterSendingDataBeforeLock) {
  // With a single target any valid draw is 0, so no value needs to be queued.
  engine.CreateLink("ControlDevice", trap, a);
  engine.Send(trap, "TurnOff");
  const std::vector<std::string> order = {"ILinkToolsSrv::Release", "ILinkSrv::Release", "IScriptHost::DeliverMessage",
                                          "IDataSrv::Release", "ILockSrv::Release"};
  EXPECT_EQ(order, CallsAmong(engine, order));
}

TEST_F(TrapRandomnessTest, RelayedRecordCarriesTheIncomingNameAndFirstValueWordForWord) {
  engine.RegisterClass("Recorder", &ScriptFactoryFor<cScr_Recorder>);
  // The downcast holds because the factory registered just above makes a cScr_Recorder for this
  // name.
  auto& recorder = *static_cast<cScr_Recorder*>(engine.Attach(a, "Recorder"));
  engine.CreateLink("ControlDevice", trap, a);

  const struct {
    const char* name;
    Value data1;
  } cases[] = {{"TurnOn", Value{std::string("abc")}},
               {"turnoff", Value{memory_engine::Vector3{1, 2, 3}}},
               {"TURNON", Value{2.5F}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The checks read entry 0, so records from the case before must be gone.
    recorder.records.clear();
    recorder.replies.clear();
    sScrMsg incoming(77, trap, c.name);
    // The words that must not be passed on get nonzero values here. A 0 in the relayed record then
    // shows that it was built afresh and not copied from the incoming one.
    incoming.hostWord1 = 11;
    incoming.hostWord2 = 12;
    incoming.time = 1234;
    incoming.flags = 5;
    incoming.data1 = memory_engine::ToScrValue(c.data1, engine.Allocator());
    incoming.data2 = IntValue(3);
    incoming.data3 = IntValue(4);
    cScrValue reply = EmptyValue();

    EXPECT_EQ(0, engine.Deliver(incoming, &reply));

    ASSERT_EQ(1U, recorder.records.size());
    const sScrMsg& relayed = recorder.records[0];
    EXPECT_EQ(0U, relayed.hostWord1);
    EXPECT_EQ(0U, relayed.hostWord2);
    // The relay names the trap as its sender and not the 77 of the incoming message.
    EXPECT_EQ(trap, relayed.sender);
    EXPECT_EQ(a, relayed.receiver);
    EXPECT_EQ(incoming.messageName, relayed.messageName);
    EXPECT_EQ(0, relayed.time);
    EXPECT_EQ(0U, relayed.flags);
    // Compares the raw word. For a text this demands the very same block, not a second one with
    // equal characters.
    EXPECT_EQ(incoming.data1.value.i, relayed.data1.value.i);
    EXPECT_EQ(incoming.data1.type, relayed.data1.type);
    // The second and third values were 3 and 4 on arrival, so finding them empty shows that only
    // the first is relayed.
    for (const cScrValue& empty : {relayed.data2, relayed.data3, recorder.replies[0]}) {
      EXPECT_EQ(kScrEmpty, empty.type);
      EXPECT_EQ(0, empty.value.i);
    }
    // The block stays the incoming message's: freeing it here is the only free.
    memory_engine::FreeScrValue(incoming.data1, engine.Allocator());
    EXPECT_TRUE(EngineBalanced(engine));
  }
}

// The reply to the relay is the trap's: a text written there goes back.
TEST_F(TrapRandomnessTest, ATextTheTargetRepliesWithGoesBack) {
  engine.RegisterClass("TextReplier", &ScriptFactoryFor<cScr_TextReplier>);
  engine.Attach(a, "TextReplier");
  engine.CreateLink("ControlDevice", trap, a);

  EXPECT_EQ(0, engine.Send(trap, "TurnOn"));

  const auto relayed = engine.Messages("TurnOn", a);
  ASSERT_EQ(1U, relayed.size());
  EXPECT_EQ(Value{std::string("done")}, relayed[0].reply);
  // The text passed through two replies, the target's and the trap's, and must have been freed by
  // the time Send is done.
  EXPECT_EQ(0U, engine.Allocator().LiveBlockCount());
}

TEST_F(TrapRandomnessTest, LockedTrapNeitherWalksNorDrawsNorSends) {
  LinkDevices();
  engine.SetLocked(trap, true);
  engine.ClearCalls();

  // A locked trap answers 1, the same answer as a failure, so the counts below are needed to show
  // that it stopped before listing any link.
  EXPECT_EQ(1, engine.Send(trap, "TurnOn"));

  EXPECT_EQ(0U, engine.CallCount("ILinkSrv::ListLinks"));
  EXPECT_EQ(0U, engine.CallCount("IDataSrv::DrawRandomInt"));
  EXPECT_TRUE(SentBy(engine, trap).empty());
}

// Without links the upper bound becomes 0 - 1, so the draw is asked for 0 to -1. The other cases
// force a draw just below, just above and far below a valid index.
TEST_F(TrapRandomnessTest, DrawOutsideTheTargetListFailsWithoutSending) {
  const struct {
    int links;
    std::optional<std::int32_t> queued;  // none: the engine's own draw
    std::vector<std::int32_t> bounds;
  } cases[] = {{0, std::nullopt, {0, -1}}, {1, -1, {0, 0}}, {1, 1, {0, 0}}, {2, -7, {0, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.links);
    engine.ClearEffects();
    engine.ClearCalls();
    // Links of the case before are removed first, so that the number made below is the whole list.
    for (const auto& link : engine.Links("ControlDevice")) {
      engine.DestroyLink(link.id);
    }
    for (int i = 0; i < c.links; ++i) {
      engine.CreateLink("ControlDevice", trap, a);
    }
    if (c.queued) {
      engine.QueueRandomInt(*c.queued);
    }

    EXPECT_EQ(1, engine.Send(trap, "TurnOn"));

    const auto draws = engine.CallsTo("IDataSrv::DrawRandomInt");
    ASSERT_EQ(1U, draws.size());
    EXPECT_EQ(c.bounds, draws[0].args);
    EXPECT_TRUE(SentBy(engine, trap).empty());
    // The bad index must end as a reported failure that mentions the vector, and not as a message
    // to some arbitrary object.
    EXPECT_TRUE(ReportedFailure(engine, "TrapRandomness", trap, "vector"));
    EXPECT_TRUE(EngineBalanced(engine));
  }
}

TEST_F(TrapRandomnessTest, MissingServiceIsReportedAndNothingIsSent) {
  LinkDevices();
  // Each service is withdrawn alone and restored at the end of its turn, so the reported name can
  // only be the one under test.
  for (const sWithdrawn& missing : {Without<ILockSrv>("ILockSrv"), Without<ILinkSrv>("ILinkSrv"),
                                    Without<ILinkToolsSrv>("ILinkToolsSrv"), Without<IDataSrv>("IDataSrv")}) {
    SCOPED_TRACE(missing.name);
    engine.ClearEffects();
    missing.withdraw(engine);

    EXPECT_EQ(1, engine.Send(trap, "TurnOn"));

    EXPECT_TRUE(SentBy(engine, trap).empty());
    EXPECT_TRUE(ReportedFailure(engine, "TrapRandomness", trap, MissingService(missing.name)));
    EXPECT_TRUE(EngineBalanced(engine));
    missing.restore(engine);
  }
}

}  // namespace
