// The engine loads the module, builds instances and delivers messages as the
// game engine would.
#include <string>
#include <vector>

#include "framework/engine_pointers.h"
#include "memory_engine_probe.h"
#include "module/class_table.h"
#include "module/script_module.h"

namespace {

using memory_engine::Engine;
using memory_engine::Message;
using memory_engine::Value;

// Picks the probes that handled a message out of the shared log, in handling order, written as
// script and object: "ProbeA@5". The message name must match in letter case too.
std::vector<std::string> SeenBy(const std::string& messageName) {
  std::vector<std::string> scripts;
  for (const ProbeSeen& seen : ProbeScript::Seen()) {
    if (seen.name == messageName) {
      scripts.push_back(seen.script + "@" + std::to_string(seen.object));
    }
  }
  return scripts;
}

TEST(MemoryEngineLoading, EachEngineInitialisesTheModuleAndWalksItsWholeTable) {
  // The second round shows that the module can be initialised again once an engine has gone, and
  // that its global pointers then lead to the new engine.
  for (int round = 0; round < 2; ++round) {
    Engine engine(&ScriptModuleInit);
    EXPECT_EQ(&engine.Host(), g_pHost);
    EXPECT_EQ(static_cast<IMalloc*>(&engine.Allocator()), g_pAllocator);
    EXPECT_STREQ("tolvane", engine.ModuleName());
    const auto names = engine.ClassNames();
    // The sizes must agree before the loop, which reads both tables by the same row.
    ASSERT_EQ(g_ClassCount, names.size());
    for (std::uint32_t row = 0; row < g_ClassCount; ++row) {
      EXPECT_EQ(g_ClassTable[row].className, names[row]);
    }
  }
}

TEST_F(ProbeEngineTest, AttachBuildsOneInstancePerObjectAndScriptName) {
  IScript* first = engine.Attach(5, "ProbeA");
  ASSERT_NE(nullptr, first);
  // Another letter case names the same script, so the existing instance comes back and object 5
  // still lists one "ProbeA". The same name on object 6 makes a new instance.
  EXPECT_EQ(first, engine.Attach(5, "probea"));
  EXPECT_NE(first, engine.Attach(6, "ProbeA"));
  EXPECT_EQ(nullptr, engine.Attach(5, "NoSuchScript"));
  EXPECT_STREQ("ProbeA", first->GetScriptName());
  EXPECT_EQ(std::vector<std::string>{"ProbeA"}, engine.ScriptsOn(5));
}

TEST_F(ProbeEngineTest, AFactoryAnsweringNullAttachesNothing) {
  engine.RegisterClass("Refused", [](const char*, std::int32_t) -> IScript* { return nullptr; });
  EXPECT_EQ(nullptr, engine.Attach(5, "Refused"));
  EXPECT_TRUE(engine.ScriptsOn(5).empty());
}

TEST_F(ProbeEngineTest, EveryInstanceOnTheReceiverGetsTheMessageInAttachOrder) {
  // ProbeB goes first so that attach order differs from both the alphabet and the order in which
  // the fixture registers the classes.
  engine.Attach(5, "ProbeB");
  engine.Attach(5, "ProbeA");
  engine.Attach(6, "ProbeA");
  // The first instance dealing with it does not stop the others.
  ProbeScript::OnMessage() = [](ProbeScript& probe, sScrMsg&, cScrValue*) {
    return std::string(probe.GetScriptName()) == "ProbeB" ? 0 : 1;
  };
  const auto delivery = engine.Send(Message{"TurnOn", 5});
  EXPECT_EQ((std::vector<std::string>{"ProbeB@5", "ProbeA@5"}), SeenBy("TurnOn"));
  // Both answers are kept in attach order. ProbeB's 0 means dealt with, and it is the overall
  // answer although ProbeA answers 1 after it.
  EXPECT_EQ((std::vector<std::int32_t>{0, 1}), delivery.answers);
  EXPECT_EQ(0, delivery.answer);
  const auto logged = engine.Messages("TurnOn");
  ASSERT_EQ(1U, logged.size());
  EXPECT_EQ(delivery.answers, logged[0].answers);
}

TEST_F(ProbeEngineTest, AReceiverWithoutScriptsIsLoggedAndAnswersNotDealtWith) {
  // The arguments are receiver 9, data 3 and sender 4. With no script on object 9 the answer is 1,
  // yet the message is still logged, with an empty list of answers.
  EXPECT_EQ(1, engine.Send(9, "TurnOn", 3, 4));
  const auto logged = engine.Messages();
  ASSERT_EQ(1U, logged.size());
  EXPECT_EQ(4, logged[0].sender);
  EXPECT_EQ(9, logged[0].receiver);
  EXPECT_EQ(Value{3}, logged[0].data1);
  EXPECT_TRUE(logged[0].answers.empty());
}

TEST_F(ProbeEngineTest, NestedDeliveryRunsBeforeTheOuterCallReturnsAndPassesTheReply) {
  engine.Attach(1, "ProbeA");
  engine.Attach(2, "ProbeB");
  ProbeScript::OnMessage() = [](ProbeScript&, sScrMsg& message, cScrValue* reply) {
    if (std::string(message.messageName) == "Ask") {
      sScrMsg question(1, 2, "Answer");
      // The inner delivery writes into the outer call's reply slot. The text set by object 2
      // therefore reaches the sender of "Ask" without the outer hook touching it.
      g_pHost->DeliverMessage(&question, reply);
      return 0;
    }
    if (std::string(message.messageName) == "Answer") {
      reply->SetString("forty-two");
      return 0;
    }
    return 1;
  };
  const auto delivery = engine.Send(Message{"Ask", 1});
  EXPECT_EQ(Value{std::string("forty-two")}, delivery.reply);
  // The log is in order of sending, not of completion: "Ask" stands first although "Answer"
  // finishes before it.
  EXPECT_EQ((std::vector<std::string>{"Ask", "Answer"}),
            (std::vector<std::string>{engine.Messages()[0].name, engine.Messages()[1].name}));
  EXPECT_EQ(Value{std::string("forty-two")}, engine.Messages("Answer")[0].reply);
}

TEST_F(ProbeEngineTest, ADeliveryNestedPastTheLimitAndEveryOneAfterItAreRefused) {
  engine.Attach(1, "ProbeA");
  engine.Attach(2, "ProbeB");
  engine.LimitNesting(3);
  // Each "Down" sends the next one inside itself, five deep; then "After".
  ProbeScript::OnMessage() = [](ProbeScript&, sScrMsg& message, cScrValue* reply) {
    // The integer is read without a look at its type, so the first message has to carry an
    // integer, here 0. The test on 5 ends the chain if no limit does.
    if (std::string(message.messageName) == "Down" && message.data1.value.i < 5) {
      sScrMsg deeper(1, 2, "Down");
      deeper.data1.SetInt(message.data1.value.i + 1);
      g_pHost->DeliverMessage(&deeper, reply);
      sScrMsg after(1, 2, "After");
      g_pHost->DeliverMessage(&after, reply);
    }
    return 0;
  };
  // "Down" with 0, 1, 2 and 3 is delivered at depths 0 to 3, and the one with 4 is refused. While
  // the calls unwind, each level tries to send "After", and those are refused as well.
  Message first{"Down", 2};
  first.data1 = 0;
  engine.Send(first);
  // The outermost and three nested inside it; the fifth, 4 deep, is refused.
  EXPECT_EQ(4U, engine.Messages("Down").size());
  EXPECT_TRUE(engine.Messages("After").empty());
  ASSERT_TRUE(engine.RefusedTooDeep().has_value());
  // The engine remembers the first refusal: the "After" messages refused later do not replace the
  // "Down" that carried 4.
  EXPECT_EQ(Value{4}, engine.RefusedTooDeep()->data1);
  // The refusal outlasts the unwinding. Even a fresh delivery from outside, at depth 0, answers 1
  // and is not logged.
  EXPECT_EQ(1, engine.Send(Message{"Down", 2}).answer);
  EXPECT_EQ(4U, engine.Messages("Down").size());
}

// Pairs a message to send with a check of the record that arrives. The check runs inside the
// delivery, on the record the script is given.
struct KindCase {
  Message message;
  std::function<void(const sScrMsg&)> check;
};

TEST_F(ProbeEngineTest, EachKindArrivesAsItsOwnRecordWithItsExtraFields) {
  engine.Attach(5, "ProbeA");
  Message sim{"Sim", 5};
  sim.starting = 1;
  Message timer{"timer", 5};
  timer.timerName = "Repeat";
  Message contained{"Contained", 5};
  contained.event = 2;
  contained.container = 8;
  // The checks cast down without a runtime test, so a check must stay with the message name for
  // which the engine builds that record type.
  const std::vector<KindCase> cases = {
      {sim, [](const sScrMsg& m) { EXPECT_EQ(1, static_cast<const sSimMsg&>(m).starting); }},
      {timer, [](const sScrMsg& m) { EXPECT_STREQ("Repeat", static_cast<const sScrTimerMsg&>(m).timerName); }},
      {contained,
       [](const sScrMsg& m) {
         EXPECT_EQ(2, static_cast<const sContainedScrMsg&>(m).event);
         EXPECT_EQ(8, static_cast<const sContainedScrMsg&>(m).container);
       }},
  };
  for (const KindCase& kind : cases) {
    int checked = 0;
    // The hook refers to a counter that ends with this pass of the loop. The next pass sets a new
    // hook before it sends, and the test sends nothing after the loop.
    ProbeScript::OnMessage() = [&](ProbeScript&, sScrMsg& message, cScrValue*) {
      kind.check(message);
      ++checked;
      return 0;
    };
    engine.Send(kind.message);
    EXPECT_EQ(1, checked) << kind.message.name;
  }
  const auto logged = engine.Messages();
  // The extra fields also survive in the log, whose entries follow the order of the cases above.
  EXPECT_EQ(1, logged[0].starting);
  EXPECT_EQ("Repeat", logged[1].timerName);
  EXPECT_EQ(2, logged[2].event);
  EXPECT_EQ(8, logged[2].container);
}

TEST_F(ProbeEngineTest, ScriptPtrQueryHandsBackTheAnsweringInstance) {
  IScript* probe = engine.Attach(5, "ProbeA");
  engine.Attach(5, "ProbeB");
  // The query answers a cScript pointer, so the attached interface pointer is converted to that
  // type before the two are compared.
  EXPECT_EQ(static_cast<cScript*>(probe), engine.QueryScriptPointer(5, "probeA"));
  EXPECT_EQ(nullptr, engine.QueryScriptPointer(5, "ProbeC"));
  // The query travels as a logged "ScriptPtrQuery" message, which keeps the name as it was asked,
  // with its small p.
  EXPECT_EQ("probeA", engine.Messages("ScriptPtrQuery")[0].queriedName);
}

TEST_F(ProbeEngineTest, StringDataIsAnAllocatorBlockForTheLengthOfTheDelivery) {
  engine.Attach(5, "ProbeA");
  bool owned = false;
  ProbeScript::OnMessage() = [&](ProbeScript&, sScrMsg& message, cScrValue*) {
    // Ownership has to be checked inside the hook, because the block is gone once Send returns.
    // The probe's log still holds "text" then, since it took a copy of its own.
    owned = message.data1.type == kScrString && engine.Allocator().Owns(message.data1.value.psz);
    return 0;
  };
  engine.Send(5, "TurnOn", std::string("text"));
  EXPECT_TRUE(owned);
  EXPECT_EQ(Value{std::string("text")}, ProbeScript::Seen()[0].data1);
  EXPECT_EQ(0U, engine.Allocator().LiveBlockCount());
}

TEST_F(ProbeEngineTest, MessagesTheEngineBuildsCarryTheClock) {
  engine.Attach(5, "ProbeA");
  engine.Advance(250);
  engine.Send(5, "TurnOn");
  Message stamped{"TurnOff", 5};
  // A message that brings its own time keeps it: this one arrives with 7, while the one before it
  // is stamped with the clock's 250.
  stamped.time = 7;
  engine.Send(stamped);
  EXPECT_EQ(250, ProbeScript::Seen()[0].time);
  EXPECT_EQ(7, ProbeScript::Seen()[1].time);
}

TEST_F(ProbeEngineTest, ReloadReleasesAndRebuildsEveryInstanceOverTheSameStoreWithoutBeginScript) {
  engine.Attach(5, "ProbeA");
  engine.Attach(5, "ProbeB");
  engine.Attach(6, "ProbeA");
  engine.SetDatum(5, "cScr_Probe", "m_iCount", 3);
  engine.SaveAndReload();
  // Three instances were attached and three destroyed; the rebuilt ones keep their order on the
  // object, and the datum set before the reload is still there.
  EXPECT_EQ(3, ProbeScript::Destroyed());
  EXPECT_EQ((std::vector<std::string>{"ProbeA", "ProbeB"}), engine.ScriptsOn(5));
  EXPECT_EQ(Value{3}, engine.Datum(5, "cScr_Probe", "m_iCount"));
  // Neither attaching nor reloading sends a message, so a test that needs "BeginScript" sends it
  // itself, as the next step does.
  EXPECT_TRUE(engine.Messages().empty());
  engine.Send(5, "BeginScript");
  EXPECT_EQ((std::vector<std::string>{"ProbeA@5", "ProbeB@5"}), SeenBy("BeginScript"));
}

TEST_F(ProbeEngineTest, ReleasingScriptsDestroysEveryInstance) {
  engine.Attach(5, "ProbeA");
  engine.Attach(6, "ProbeB");
  // The fixture releases the scripts once more at the end, so a second release with nothing
  // attached has to be harmless.
  engine.ReleaseScripts();
  EXPECT_EQ(2, ProbeScript::Destroyed());
  // Object 5 has no script left, so the message answers 1 and no probe notes it.
  EXPECT_EQ(1, engine.Send(5, "TurnOn"));
  EXPECT_TRUE(ProbeScript::Seen().empty());
}

}  // namespace
