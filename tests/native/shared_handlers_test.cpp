// Handler tables shared by the instances of a class: each instance still
// dispatches exactly by its own registrations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/handler_table.h"
#include "framework/script.h"
#include "memory_engine/effects.h"
#include "tests/native/engine_fixture.h"

namespace {

// Records which handler ran. Instances on odd objects register "Extra" at
// the end; on objects above 100 they leave "TurnOff" out; every instance
// registers "TurnOn" twice, which is reported each time.
template <int Tag>
class cScr_Recorder : public cScript {
public:
  using cScript::cScript;

  void RegisterHandlers() override {
    cScript::RegisterHandlers();
    RegisterHandler("TurnOn", &cScr_Recorder::OnTurnOn);
    RegisterHandler("TurnOn", &cScr_Recorder::OnTurnOn);
    if (ObjectId() <= 100) {
      RegisterHandler("TurnOff", &cScr_Recorder::OnTurnOff);
    }
    if (ObjectId() % 2 != 0) {
      RegisterHandler("Extra", &cScr_Recorder::OnExtra);
    }
  }

  std::int32_t OnTurnOn(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
    ran.emplace_back("TurnOn");
    return 0;
  }
  std::int32_t OnTurnOff(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
    ran.emplace_back("TurnOff");
    return 0;
  }
  std::int32_t OnExtra(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
    ran.emplace_back("Extra");
    return 0;
  }
  std::int32_t OnAny(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
    ran.emplace_back("Any");
    return 1;
  }

  std::vector<std::string> ran;
};

// What each of the messages did on the instance: the handlers that ran and
// the answer.
template <class Script>
std::vector<std::string> Deliver(Script& script, const std::vector<const char*>& names) {
  std::vector<std::string> seen;
  for (const char* name : names) {
    script.ran.clear();
    sScrMsg message(0, script.ObjectId(), name);
    cScrValue reply = EmptyValue();
    const std::int32_t answer = script.HandleMessage(&message, &reply, 0);
    std::string what = std::string(name) + ":";
    for (const std::string& handler : script.ran) {
      what += handler + ",";
    }
    seen.push_back(what + std::to_string(answer));
  }
  return seen;
}

template <class Script>
Script* Build(std::int32_t objectId) {
  return static_cast<Script*>(ScriptFactoryFor<Script>("Recorder", objectId));
}

class SharedHandlersTest : public EngineTest {};

TEST_F(SharedHandlersTest, InstancesWhoseRegistrationsDifferDispatchByTheirOwn) {
  using Recorder = cScr_Recorder<1>;
  struct Case {
    std::int32_t objectId;
    std::vector<std::string> expected;  // for TurnOn, TurnOff, Extra
  };
  const Case cases[] = {
      {2, {"TurnOn:TurnOn,0", "TurnOff:TurnOff,0", "Extra:1"}},        // builds the class's table
      {4, {"TurnOn:TurnOn,0", "TurnOff:TurnOff,0", "Extra:1"}},        // repeats it
      {3, {"TurnOn:TurnOn,0", "TurnOff:TurnOff,0", "Extra:Extra,0"}},  // one more
      {102, {"TurnOn:TurnOn,0", "TurnOff:1", "Extra:1"}},              // one fewer, at the end
      {103, {"TurnOn:TurnOn,0", "TurnOff:1", "Extra:Extra,0"}},        // one fewer, then another
  };
  std::vector<Recorder*> built;
  for (const Case& c : cases) {
    built.push_back(Build<Recorder>(c.objectId));
  }
  for (std::size_t i = 0; i < built.size(); ++i) {
    EXPECT_EQ(cases[i].expected, Deliver(*built[i], {"TurnOn", "TurnOff", "Extra"})) << cases[i].objectId;
  }
  // Every instance reported its own duplicate registration.
  EXPECT_EQ(std::size(cases), engine.DebugLines().size());
  for (const auto& line : engine.DebugLines()) {
    EXPECT_EQ("Message handler already registered: ", line.parts[2]);
    EXPECT_EQ("TurnOn", line.parts[3]);
  }
  for (Recorder* script : built) {
    script->Release();
  }
}

TEST_F(SharedHandlersTest, ALaterChangeOnOneInstanceTouchesNoOther) {
  using Recorder = cScr_Recorder<2>;
  Recorder* first = Build<Recorder>(2);
  Recorder* second = Build<Recorder>(4);
  Recorder* third = Build<Recorder>(6);
  EXPECT_EQ(1, second->RegisterHandler(nullptr, &Recorder::OnAny));
  EXPECT_EQ(1, second->RegisterHandler("Extra", &Recorder::OnExtra));
  EXPECT_EQ(1, third->UnregisterHandler("turnon", &Recorder::OnTurnOn));
  const std::vector<const char*> names = {"TurnOn", "Extra", "Other"};
  EXPECT_EQ((std::vector<std::string>{"TurnOn:TurnOn,0", "Extra:1", "Other:1"}), Deliver(*first, names));
  EXPECT_EQ((std::vector<std::string>{"TurnOn:TurnOn,0", "Extra:Extra,0", "Other:Any,1"}), Deliver(*second, names));
  EXPECT_EQ((std::vector<std::string>{"TurnOn:1", "Extra:1", "Other:1"}), Deliver(*third, names));
  // A fresh instance sees the class's table as the first instance left it.
  Recorder* fourth = Build<Recorder>(8);
  EXPECT_EQ((std::vector<std::string>{"TurnOn:TurnOn,0", "Extra:1", "Other:1"}), Deliver(*fourth, names));
  for (Recorder* script : {first, second, third, fourth}) {
    script->Release();
  }
}

// Its first "TurnOn" handler takes itself and the second one out and puts a
// third in, while the dispatch that runs it still walks the list.
class cScr_Rewiring : public cScript {
public:
  using cScript::cScript;

  void RegisterHandlers() override {
    cScript::RegisterHandlers();
    RegisterHandler("TurnOn", &cScr_Rewiring::First);
    RegisterHandler("TurnOn", &cScr_Rewiring::Second);
  }

  std::int32_t First(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
    ran.emplace_back("First");
    answers.push_back(UnregisterHandler("TurnOn", &cScr_Rewiring::First));
    answers.push_back(UnregisterHandler("TurnOn", &cScr_Rewiring::Second));
    answers.push_back(RegisterHandler("TurnOn", &cScr_Rewiring::Third));
    return 1;
  }
  std::int32_t Second(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
    ran.emplace_back("Second");
    return 1;
  }
  std::int32_t Third(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
    ran.emplace_back("Third");
    return 0;
  }
  std::int32_t Other(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) { return 1; }

  std::vector<std::string> ran;
  std::vector<std::int32_t> answers;
};

// A dispatch runs the handlers its name had when it began; the changes made
// meanwhile take effect for the next message. With the class's table or with
// one of the instance's own, the list being walked is never freed under it.
TEST_F(SharedHandlersTest, ChangesDuringADispatchApplyToTheNextMessage) {
  for (const bool ownTable : {false, true}) {
    SCOPED_TRACE(ownTable ? "a table of its own" : "the class's table");
    auto* script = Build<cScr_Rewiring>(2);
    if (ownTable) {
      EXPECT_EQ(1, script->RegisterHandler("Other", &cScr_Rewiring::Other));
    }

    EXPECT_EQ((std::vector<std::string>{"TurnOn:First,Second,1", "TurnOn:Third,0"}),
              Deliver(*script, {"TurnOn", "TurnOn"}));
    EXPECT_EQ((std::vector<std::int32_t>{1, 1, 1}), script->answers);
    script->Release();
  }
  EXPECT_TRUE(engine.DebugLines().empty());
}

class cScr_Bare : public cScript {
public:
  using cScript::cScript;
  std::int32_t A(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) { return 0; }
  std::int32_t B(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) { return 0; }
};

MsgHandler HandlerA() { return static_cast<MsgHandler>(&cScr_Bare::A); }
MsgHandler HandlerB() { return static_cast<MsgHandler>(&cScr_Bare::B); }

std::size_t HandlersOf(const cHandlerTable& table, const char* name) {
  const auto* entry = table.Find(name, FoldedHash(name));
  return entry != nullptr ? entry->handlers.size() : 0;
}

TEST(HandlerTableTest, NamesAreOneKeyInAnyCaseAndGoWithTheirLastHandler) {
  cHandlerTable table;
  EXPECT_TRUE(table.Add("TurnOn", HandlerA()));
  EXPECT_FALSE(table.Add("TURNON", HandlerA()));
  EXPECT_TRUE(table.Add("turnon", HandlerB()));
  EXPECT_EQ(2U, HandlersOf(table, "tUrNoN"));
  EXPECT_STREQ("TurnOn", table.Find("turnon", FoldedHash("turnon"))->name);
  EXPECT_TRUE(table.Holds("TURNON", HandlerB()));
  table.Remove("TurnOn", HandlerA());
  EXPECT_EQ(1U, HandlersOf(table, "TurnOn"));
  table.Remove("TurnOn", HandlerA());
  table.Remove("TurnOff", HandlerB());
  EXPECT_EQ(1U, HandlersOf(table, "TurnOn"));
  table.Remove("TurnOn", HandlerB());
  EXPECT_EQ(nullptr, table.Find("TurnOn", FoldedHash("TurnOn")));
  EXPECT_FALSE(table.Holds("TurnOn", HandlerB()));
}

TEST(HandlerTableTest, NamesAreFoundOrMissedExactlyWhateverBitsTheirHashesShare) {
  const char* const held[] = {"BeginScript", "TurnOn", "Timer"};
  const char* const absent[] = {"Sim", "beginscripT2", "Turn", "TurnOnn", ""};
  cHandlerTable table;
  for (const char* name : held) {
    table.Add(name, HandlerA());
  }
  for (const char* name : held) {
    EXPECT_EQ(1U, HandlersOf(table, name)) << name;
  }
  for (const char* name : absent) {
    EXPECT_EQ(0U, HandlersOf(table, name)) << name;
  }
  // A name absent although the quick-miss bit of its hash is a held name's.
  std::string twin = "x";
  for (int i = 0; cHandlerTable::BitOf(FoldedHash(twin.c_str())) != cHandlerTable::BitOf(FoldedHash("TurnOn")); ++i) {
    twin = "x" + std::to_string(i);
  }
  EXPECT_EQ(0U, HandlersOf(table, twin.c_str())) << twin;
  // Removing a name leaves the bit that another held name still needs.
  table.Add(twin.c_str(), HandlerA());
  table.Remove("TurnOn", HandlerA());
  EXPECT_EQ(0U, HandlersOf(table, "TurnOn"));
  EXPECT_EQ(1U, HandlersOf(table, twin.c_str())) << twin;
  EXPECT_EQ(1U, HandlersOf(table, "Timer"));
}

TEST(HandlerTableTest, TheCatchAllIsAtHandExactlyWhileItHasHandlers) {
  cHandlerTable table;
  EXPECT_EQ(nullptr, table.CatchAll());
  table.Add("TurnOn", HandlerA());
  table.Add("", HandlerB());
  ASSERT_NE(nullptr, table.CatchAll());
  EXPECT_EQ(1U, table.CatchAll()->handlers.size());
  table.Remove("TurnOn", HandlerA());
  ASSERT_NE(nullptr, table.CatchAll());
  EXPECT_STREQ("", table.CatchAll()->name);
  table.Remove("", HandlerB());
  EXPECT_EQ(nullptr, table.CatchAll());
}

}  // namespace
