// The script base: handler table, dispatch, "Sim", "ScriptPtrQuery",
// failure reports, reference counting and destruction.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/no_interface.h"
#include "framework/script.h"
#include "memory_engine/module_heap.h"
#include "module/class_table.h"
#include "tests/native/engine_fixture.h"

namespace {

using memory_engine::DebugPrinted;

// Report spells this id out in its expected text as " #42: ", so the two have to change together.
constexpr std::int32_t kObject = 42;

// A script whose handlers record that they ran and answer what the test says.
class cScr_Probe : public cScript {
public:
  using cScript::cScript;
  // Counts destructions outside the instance, so a test can still read the count once the script
  // is gone.
  ~cScr_Probe() override { ++destroyed; }

  // Records the simulation flag as it stands while the handler runs, which shows whether the base
  // updates it before or after the handlers: "First:0" means it was still off.
  std::int32_t First(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
    ran.push_back("First:" + std::to_string(SimRunning()));
    return firstAnswer;
  }
  std::int32_t Second(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
    ran.emplace_back("Second");
    return 1;
  }
  std::int32_t CatchAll(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
    ran.emplace_back("CatchAll");
    return 1;
  }
  std::int32_t MissingLock(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
    ran.emplace_back("MissingLock");
    throw no_interface("ILockSrv");
  }
  // Throws an int, which is not a std::exception and has no what(), so dispatch has to fall back
  // to a text of its own.
  std::int32_t Strange(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) { throw 7; }

  std::vector<std::string> ran;
  // An answer of 1 lets dispatch go on to the next handler, while 0 ends the delivery and becomes
  // its answer.
  std::int32_t firstAnswer = 1;
  // Shared by all instances and not reset between tests, so a test that compares it sets it to 0
  // first.
  static int destroyed;
};

int cScr_Probe::destroyed = 0;

class ScriptBaseTest : public EngineTest {
protected:
  // Attached like any script, so the engine owns it and delivers to it.
  cScr_Probe& Probe() {
    // The class has to be registered before Attach can build it by name. The cast holds because
    // this factory builds cScr_Probe instances. The reference stays with the engine, so callers
    // must not release or delete the probe.
    engine.RegisterClass("TrapProbe", &ScriptFactoryFor<cScr_Probe>);
    return *static_cast<cScr_Probe*>(engine.Attach(kObject, "TrapProbe"));
  }

  // Keeps only the text parts of each printed line, in printing order, so a whole run of reports
  // can be compared at once.
  std::vector<std::array<std::string, 8>> DebugParts() const {
    std::vector<std::array<std::string, 8>> parts;
    for (const DebugPrinted& line : engine.DebugLines()) {
      parts.push_back(line.parts);
    }
    return parts;
  }

  // Builds the eight parts of one expected report: class name, object id, fixed text and detail,
  // with the four slots that a report leaves unused given as empty strings.
  static std::array<std::string, 8> Report(const std::string& text, const std::string& detail) {
    return {"TrapProbe", " #42: ", text, detail, "", "", "", ""};
  }
};

TEST_F(ScriptBaseTest, HandlersRunInRegistrationOrderWhateverTheNameCase) {
  cScr_Probe& probe = Probe();
  probe.RegisterHandler("TurnOn", &cScr_Probe::First);
  // Three spellings of one name are in play here: the two registrations and the name that is sent.
  // All of them have to land in the same handler list.
  probe.RegisterHandler("TURNON", &cScr_Probe::Second);

  EXPECT_EQ(1, engine.Send(kObject, "turnon"));
  EXPECT_EQ((std::vector<std::string>{"First:0", "Second"}), probe.ran);

  probe.ran.clear();
  // With First answering 0 the chain ends there: Second does not run, and the 0 reaches the
  // sender.
  probe.firstAnswer = 0;
  EXPECT_EQ(0, engine.Send(kObject, "TurnOn"));
  EXPECT_EQ((std::vector<std::string>{"First:0"}), probe.ran);
}

TEST_F(ScriptBaseTest, DuplicateRegistrationIsReportedAndRunsOnce) {
  cScr_Probe& probe = Probe();
  EXPECT_EQ(1, probe.RegisterHandler("TurnOn", &cScr_Probe::Second));
  // The repeat answers 1 just like the first registration, so the return value does not reveal it;
  // only the report does. The report carries the spelling of the second call, "turnOn".
  EXPECT_EQ(1, probe.RegisterHandler("turnOn", &cScr_Probe::Second));
  EXPECT_EQ(DebugParts(), (std::vector{Report("Message handler already registered: ", "turnOn")}));

  engine.Send(kObject, "TurnOn");
  EXPECT_EQ((std::vector<std::string>{"Second"}), probe.ran);
}

TEST_F(ScriptBaseTest, CatchAllRunsAfterNamedHandlersThatDidNotDealWithTheMessage) {
  cScr_Probe& probe = Probe();
  probe.RegisterHandler("TurnOn", &cScr_Probe::First);
  probe.RegisterHandler(nullptr, &cScr_Probe::CatchAll);
  // A null name and an empty name both register a catch-all, and the two run in registration
  // order.
  probe.RegisterHandler("", &cScr_Probe::Second);

  // The first send gives First, CatchAll, Second, because First answers 1. "Unheard" has no named
  // handler and gives CatchAll, Second. The last send gives First alone, because its 0 keeps the
  // catch-alls from running.
  engine.Send(kObject, "TurnOn");
  engine.Send(kObject, "Unheard");
  probe.firstAnswer = 0;
  engine.Send(kObject, "TurnOn");
  EXPECT_EQ((std::vector<std::string>{"First:0", "CatchAll", "Second", "CatchAll", "Second", "First:0"}), probe.ran);
}

TEST_F(ScriptBaseTest, UnregisteringTheLastHandlerRemovesTheName) {
  cScr_Probe& probe = Probe();
  probe.RegisterHandler("TurnOn", &cScr_Probe::First);
  // Neither the wrong name here nor the wrong method in the next call matches a registration, yet
  // both answer 1, so the answer does not tell whether anything was removed.
  EXPECT_EQ(1, probe.UnregisterHandler("TurnOff", &cScr_Probe::First));
  EXPECT_EQ(1, probe.UnregisterHandler("TurnOn", &cScr_Probe::Second));
  EXPECT_EQ(1, probe.UnregisterHandler("turnon", &cScr_Probe::First));
  // With its only handler gone the message counts as unhandled: nothing runs and the answer is 1.
  EXPECT_EQ(1, engine.Send(kObject, "TurnOn"));
  EXPECT_TRUE(probe.ran.empty());
}

TEST_F(ScriptBaseTest, SimIsFollowedAfterTheHandlersAndAlwaysAnswersZero) {
  cScr_Probe& probe = Probe();
  // First answers 1 here, so the 0 that both sends expect comes from the base and not from the
  // handler.
  probe.RegisterHandler("Sim", &cScr_Probe::First);

  EXPECT_EQ(0, engine.SendSim(kObject, true));
  EXPECT_EQ(1, probe.SimRunning());
  EXPECT_EQ(0, engine.SendSim(kObject, false));
  EXPECT_EQ(0, probe.SimRunning());
  // Each handler saw the state before its own message.
  EXPECT_EQ((std::vector<std::string>{"First:0", "First:1"}), probe.ran);
}

TEST_F(ScriptBaseTest, FailingHandlerIsReportedAndAnswersOne) {
  cScr_Probe& probe = Probe();
  probe.RegisterHandler("Sim", &cScr_Probe::MissingLock);
  probe.RegisterHandler("TurnOff", &cScr_Probe::Strange);

  EXPECT_EQ(1, engine.SendSim(kObject, true));
  // The flag is updated only once the handlers have returned normally, so it keeps its old value
  // of 0 although the message announced a start.
  EXPECT_EQ(0, probe.SimRunning());  // the failure skips the "Sim" bookkeeping
  EXPECT_EQ(1, engine.Send(kObject, "TurnOff"));
  EXPECT_EQ(DebugParts(), (std::vector{Report("Exception caught: \n", "interface not available (ILockSrv)"),
                                       Report("Exception caught: \n", "unknown failure")}));
}

TEST_F(ScriptBaseTest, ReportsAreDroppedWithoutTheDebugService) {
  cScr_Probe& probe = Probe();
  // Withdrawn before the handler fails, so the report has nowhere to go. The failure must still be
  // caught and answered with 1.
  engine.Withdraw<IDebugPrintSrv>();
  probe.RegisterHandler("TurnOn", &cScr_Probe::MissingLock);
  EXPECT_EQ(1, engine.Send(kObject, "TurnOn"));
  EXPECT_EQ((std::vector<std::string>{"MissingLock"}), probe.ran);
  EXPECT_TRUE(engine.DebugLines().empty());
}

TEST_F(ScriptBaseTest, ScriptPtrQueryAnswersOnlyForItsOwnName) {
  cScr_Probe& probe = Probe();
  // The queried name matches in any case, and the answer is the address of the instance itself.
  EXPECT_EQ(static_cast<void*>(&probe), engine.QueryScriptPointer(kObject, "trapprobe"));
  EXPECT_EQ(nullptr, engine.QueryScriptPointer(kObject, "TrapRandomTimer"));
}

// Null texts in the engine's records: nothing runs, nothing is written, and
// the answer is 1.
TEST_F(ScriptBaseTest, NullTextsInEngineRecordsAnswerOneAndTouchNothing) {
  cScr_Probe& probe = Probe();
  probe.RegisterHandler(nullptr, &cScr_Probe::CatchAll);
  cScrValue reply = EmptyValue();
  sScrMsg unnamed(0, kObject, nullptr);
  // A message without a name does not even reach the catch-all registered above.
  EXPECT_EQ(1, engine.Deliver(unnamed, &reply));
  EXPECT_TRUE(probe.ran.empty());

  // The slot starts out holding its own address, a value that neither a null nor a script pointer
  // could equal, so any write to it would show.
  void* slot = &slot;
  const struct {
    const char* queriedName;
    void** resultSlot;
  } queries[] = {{nullptr, &slot}, {"TrapProbe", nullptr}, {nullptr, nullptr}};
  for (const auto& q : queries) {
    sScrPtrQueryMsg query;
    query.receiver = kObject;
    query.messageName = "ScriptPtrQuery";
    query.queriedName = q.queriedName;
    query.resultSlot = q.resultSlot;
    EXPECT_EQ(1, engine.Deliver(query, &reply));
    EXPECT_EQ(static_cast<void*>(&slot), slot);
  }
  // The reply is shared by all the deliveries above, so this one check covers each of them.
  EXPECT_EQ(kScrEmpty, reply.type);
  EXPECT_TRUE(engine.DebugLines().empty());
}

TEST_F(ScriptBaseTest, EveryFactoryAnswersNullWithoutAClassName) {
  // Walks the module's whole class table and calls each factory directly, so a class added to the
  // table is covered without a change here.
  for (std::uint32_t row = 0; row < g_ClassCount; ++row) {
    SCOPED_TRACE(g_ClassTable[row].className);
    EXPECT_EQ(nullptr, g_ClassTable[row].factory(nullptr, kObject));
  }
}

TEST_F(ScriptBaseTest, FactoryBuildsARegisteredInstanceWithOneReference) {
  const sScrClassEntry* row = &g_ClassTable[1];
  // Pins the row to its class first, so a reordered table stops the test here instead of letting
  // it examine another class.
  ASSERT_STREQ("TrapRandomTimer", row->className);
  IScript* script = row->factory("TrapRandomTimer", kObject);
  ASSERT_NE(nullptr, script);
  EXPECT_STREQ("TrapRandomTimer", script->GetScriptName());

  sScrPtrQueryMsg query;
  query.messageName = "ScriptPtrQuery";
  query.queriedName = "traprandomtimer";
  void* answer = nullptr;
  query.resultSlot = &answer;
  cScrValue reply = EmptyValue();
  // Delivered straight to the instance, without an engine in between, so the query needs no
  // receiver. The lower-case name still matches.
  EXPECT_EQ(0, script->HandleMessage(&query, &reply, 0));
  EXPECT_EQ(static_cast<void*>(script), answer);

  // The factory hands over one reference, so AddRef gives 2 and the releases give 1 and then 0.
  // The script must not be used after that.
  EXPECT_EQ(2U, script->AddRef());
  EXPECT_EQ(1U, script->Release());
  EXPECT_EQ(0U, script->Release());
}

TEST_F(ScriptBaseTest, ReferenceCountingDestroysOnTheLastRelease) {
  cScr_Probe::destroyed = 0;
  IScript* script = ScriptFactoryFor<cScr_Probe>("TrapProbe", kObject);
  // Starts as a non-null value, to show that a refused interface clears the output and does not
  // merely leave it alone.
  void* out = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(E_NOINTERFACE, script->QueryInterface(IID_IScriptModule, &out));
  EXPECT_EQ(nullptr, out);
  // Each successful query adds a reference to the factory's one, which makes three. That is why
  // the releases below count 2, 1, 0 and only the last one destroys.
  for (const GUID& iid : {IID_IUnknown, IID_IScript}) {
    EXPECT_EQ(S_OK, script->QueryInterface(iid, &out));
    EXPECT_EQ(static_cast<void*>(script), out);
  }
  EXPECT_EQ(2U, script->Release());
  EXPECT_EQ(1U, script->Release());
  EXPECT_EQ(0, cScr_Probe::destroyed);
  EXPECT_EQ(0U, script->Release());
  EXPECT_EQ(1, cScr_Probe::destroyed);

  // An instance nobody referenced yet ignores a release.
  auto* unreferenced = new cScr_Probe("TrapProbe", kObject);
  // A new instance starts with no references. Releasing it answers 0 without counting below zero
  // or destroying it, so the test still owns it and has to delete it.
  EXPECT_EQ(0U, unreferenced->Release());
  EXPECT_EQ(1, cScr_Probe::destroyed);
  delete unreferenced;
}

TEST_F(ScriptBaseTest, InstanceWithoutANameCopyAnswersTheBaseName) {
  // Armed directly before the constructor, so that the copy of the name is the allocation that
  // fails. The instance is still usable and reports the base's name.
  memory_engine::module_heap::FailAllocation(1);
  cScr_Probe probe("TrapProbe", kObject);
  EXPECT_STREQ("cScript", probe.GetScriptName());
}

TEST_F(ScriptBaseTest, NoInterfaceFallsBackToAFixedTextWithoutMemory) {
  // Built before the failure is armed, so it is the text made for what() that finds no memory. The
  // interface name is then left out.
  const no_interface failure("ILockSrv");
  memory_engine::module_heap::FailAllocation(1);
  EXPECT_STREQ("interface not available", failure.what());
}

}  // namespace
