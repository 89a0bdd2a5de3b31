// Services answered by identifier, withdrawn one at a time, and counted.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/interface_ids.h"
#include "engine/services.h"
#include "engine_fixture.h"
#include "framework/data_tag.h"
#include "framework/engine_pointers.h"
#include "module/script_module.h"

namespace {

using memory_engine::Engine;

// The callback gives the templated Withdraw and Restore calls one common signature, so a loop can
// treat every service alike; the name is there to identify the row in failure messages.
struct ServiceCase {
  const char* name;
  GUID iid;
  std::function<void(Engine&, bool)> withdraw;  // true: withdraw, false: restore
};

template <class I>
ServiceCase CaseOf() {
  return {ServiceTraits<I>::name, ServiceTraits<I>::iid,
          [](Engine& engine, bool withdrawn) { withdrawn ? engine.Withdraw<I>() : engine.Restore<I>(); }};
}

// The rows sit in a function-local static, so they are built once and keep their addresses; the
// withdrawal test compares those addresses. ILinkSrv has to stay first, because the first test
// expects it as the text of call 0. ITraitManager must stay out, because QueryService answers null
// for it.
const std::vector<ServiceCase>& QueriedServices() {
  static const std::vector<ServiceCase> cases = {
      CaseOf<ILinkSrv>(),
      CaseOf<ILinkToolsSrv>(),
      CaseOf<IObjectSrv>(),
      CaseOf<IPropertySrv>(),
      CaseOf<IQuestSrv>(),
      CaseOf<IDataSrv>(),
      CaseOf<ILockSrv>(),
      CaseOf<IDoorSrv>(),
      CaseOf<IContainSrv>(),
      CaseOf<ICameraSrv>(),
      CaseOf<ISoundScrSrv>(),
      CaseOf<IDarkPowerupsSrv>(),
      CaseOf<IPGroupSrv>(),
      {"IDebugPrintSrv", ServiceTraits<IDebugPrintSrv>::iid,
       [](Engine& engine, bool withdrawn) {
         withdrawn ? engine.Withdraw<IDebugPrintSrv>() : engine.Restore<IDebugPrintSrv>();
       }},
  };
  return cases;
}

class ServicesTest : public EngineTest {
protected:
  IScriptHost& host = engine.Host();
};

TEST_F(ServicesTest, EachServiceIsItsOwnObjectAndOwnsOneReferencePerQuery) {
  std::vector<IUnknown*> seen;
  for (const ServiceCase& service : QueriedServices()) {
    IUnknown* answered = host.QueryService(service.iid);
    ASSERT_NE(nullptr, answered) << service.name;
    void* same = nullptr;
    EXPECT_EQ(S_OK, answered->QueryInterface(service.iid, &same)) << service.name;
    EXPECT_EQ(answered, same);
    // The search comes before push_back, so it sees only the services of earlier rows. After the
    // push it would find the pointer just added and fail for every row.
    EXPECT_EQ(std::find(seen.begin(), seen.end(), answered), seen.end()) << service.name;
    seen.push_back(answered);
    // One reference comes from QueryService and one from QueryInterface. Both calls gave the same
    // pointer, so two releases through answered bring the count from 2 back to 0 before the next
    // row.
    EXPECT_EQ(2, engine.OutstandingServiceRefs()) << service.name;
    answered->Release();
    answered->Release();
    EXPECT_EQ(0, engine.OutstandingServiceRefs()) << service.name;
  }
  // The loop asks once per row, so the count equals the table size. The QueryInterface calls made
  // on the services themselves do not add to it.
  EXPECT_EQ(QueriedServices().size(), engine.CallCount("IScriptHost::QueryService"));
  EXPECT_EQ("ILinkSrv", engine.CallsTo("IScriptHost::QueryService")[0].texts[0]);
}

TEST_F(ServicesTest, AWithdrawnServiceIsMissingAndTheOthersStay) {
  for (const ServiceCase& withdrawn : QueriedServices()) {
    withdrawn.withdraw(engine, true);
    for (const ServiceCase& service : QueriedServices()) {
      IUnknown* answered = host.QueryService(service.iid);
      // Both loops walk the same static vector, so the addresses are equal for exactly one row,
      // and a null answer is expected there and nowhere else.
      EXPECT_EQ(&service == &withdrawn, answered == nullptr) << withdrawn.name << " withdrawn, asked " << service.name;
      if (answered != nullptr) {
        answered->Release();
      }
    }
    // Restoring before the next round keeps a single service missing at a time; otherwise the
    // second round would also get null for the first service.
    withdrawn.withdraw(engine, false);
  }
}

TEST_F(ServicesTest, AWithdrawalCanWaitForSomeAnswersUntilRestored) {
  const GUID& iid = ServiceTraits<IDataSrv>::iid;
  // The argument is the number of queries still answered before the withdrawal takes hold: with 2,
  // the queries at i = 0 and 1 succeed and those at 2 and 3 get null.
  engine.Withdraw<IDataSrv>(2);
  std::vector<bool> answered;
  for (int i = 0; i < 4; ++i) {
    IUnknown* service = host.QueryService(iid);
    answered.push_back(service != nullptr);
    if (service != nullptr) {
      service->Release();
    }
  }
  // The extra parentheses keep the commas inside the braces from being read as macro argument
  // separators.
  EXPECT_EQ((std::vector<bool>{true, true, false, false}), answered);

  engine.Restore<IDataSrv>();
  IUnknown* restored = host.QueryService(iid);
  ASSERT_NE(nullptr, restored);
  restored->Release();
}

TEST_F(ServicesTest, TheTraitManagerIsReachedOnlyThroughQueryInterface) {
  const GUID& iid = ServiceTraits<ITraitManager>::iid;
  EXPECT_EQ(nullptr, host.QueryService(iid));
  void* manager = nullptr;
  ASSERT_EQ(S_OK, host.QueryInterface(iid, &manager));
  ASSERT_NE(nullptr, manager);
  EXPECT_EQ(1, engine.ServiceRefs<ITraitManager>());
  static_cast<ITraitManager*>(manager)->Release();

  engine.Withdraw<ITraitManager>();
  // The pointer starts as a non-null dummy, so finding null afterwards proves that the refused
  // call wrote to it. The manager was released above, so no reference is lost by overwriting it.
  manager = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(E_NOINTERFACE, host.QueryInterface(iid, &manager));
  EXPECT_EQ(nullptr, manager);
}

TEST_F(ServicesTest, TheScriptManagerAnswersItselfForIUnknownAndNothingElse) {
  void* unknown = nullptr;
  ASSERT_EQ(S_OK, host.QueryInterface(IID_IUnknown, &unknown));
  EXPECT_EQ(static_cast<IUnknown*>(&host), unknown);
  // The reference taken on the host itself is counted here, and host.Release() gives it back
  // through the same object, since unknown is only another pointer to it.
  EXPECT_EQ(1, engine.OutstandingReferences());
  host.Release();
  void* other = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(E_NOINTERFACE, host.QueryInterface(IID_IScript, &other));
  EXPECT_EQ(nullptr, other);
}

TEST_F(ServicesTest, AReferenceNotGivenBackUnbalancesTheEngine) {
  IUnknown* links = host.QueryService(ServiceTraits<ILinkSrv>::iid);
  EXPECT_EQ(1, engine.ServiceRefs<ILinkSrv>());
  // A single held reference is enough to make the balance check fail, and releasing it makes the
  // same check pass again, so the check reads the current state and not a past one.
  EXPECT_FALSE(EngineBalanced(engine));
  links->Release();
  EXPECT_TRUE(EngineBalanced(engine));
}

TEST(MemoryEngineServices, ReleasingMoreThanWasTakenIsAProblem) {
  Engine engine(&ScriptModuleInit);
  IUnknown* links = engine.Host().QueryService(ServiceTraits<ILinkSrv>::iid);
  links->Release();
  // This release is one too many. The count stays at 0 instead of going negative, and the surplus
  // is recorded as one problem that names the interface and the method.
  links->Release();
  EXPECT_EQ(0, engine.OutstandingServiceRefs());
  ASSERT_EQ(1U, engine.Problems().size());
  EXPECT_NE(std::string::npos, engine.Problems()[0].find("ILinkSrv::Release"));
}

TEST_F(ServicesTest, DebugLinesKeepTheirPartsAndTheirConcatenation) {
  auto* debug = static_cast<IDebugPrintSrv*>(host.QueryService(ServiceTraits<IDebugPrintSrv>::iid));
  const char* name = "TrapRandomTimer";
  const char* id = " #42: ";
  const char* text = "Message handler already registered: ";
  const char* detail = "TurnOn";
  const char* empty = "";
  // Print takes eight addresses of text pointers, so unused parts still need an address, here that
  // of an empty string. They add nothing to the joined line but remain as parts of their own,
  // which is why parts[7] can be read below.
  debug->Print(&name, &id, &text, &detail, &empty, &empty, &empty, &empty);
  debug->Release();
  const auto lines = engine.DebugLines();
  ASSERT_EQ(1U, lines.size());
  EXPECT_EQ("TrapRandomTimer #42: Message handler already registered: TurnOn", lines[0].line);
  EXPECT_EQ("TurnOn", lines[0].parts[3]);
  EXPECT_EQ("", lines[0].parts[7]);
}

TEST_F(ServicesTest, ANullPartAddressOrTextIsAProblemAndReadsAsEmpty) {
  const auto debug =
      ComPtr<IDebugPrintSrv>(static_cast<IDebugPrintSrv*>(host.QueryService(ServiceTraits<IDebugPrintSrv>::iid)));
  const char* text = "x";
  const char* null = nullptr;
  // The two kinds of null differ: the first part has no address at all, while the fourth has a
  // valid address holding a null pointer. Problems number the parts from 1, whereas the parts
  // vector counts from 0, so part 4 is parts[3]. The other six parts give the six letters.
  debug->Print(nullptr, &text, &text, &null, &text, &text, &text, &text);
  EXPECT_EQ((std::vector<std::string>{"IDebugPrintSrv::Print: part 1 null", "IDebugPrintSrv::Print: part 4 null"}),
            engine.Problems());
  engine.ClearProblems();
  const auto lines = engine.DebugLines();
  ASSERT_EQ(1U, lines.size());
  EXPECT_EQ("xxxxxx", lines[0].line);
  EXPECT_EQ("", lines[0].parts[3]);
}

struct UnpresetCase {
  const char* operation;
  // Calls the operation with an out value that was not preset and answers
  // what the operation wrote into it.
  std::function<std::int32_t(Engine&)> call;
  std::int32_t written;
};

// The rows run in order on one engine, so what one row sets up is still there for the next. Each
// starts its out value at something other than the expected result, so a call that wrote nothing
// would be noticed.
const std::vector<UnpresetCase>& UnpresetCases() {
  static const std::vector<UnpresetCase> cases = {
      {"IScriptHost::ReadDatum",
       [](Engine& engine) {
         engine.SetDatum(1, "cScr_Test", "m_i", 4);
         const sScrDataTag tag{1, "cScr_Test", "m_i"};
         cScrValue out = IntValue(5);
         engine.Host().ReadDatum(&tag, &out);
         return out.value.i;
       },
       4},
      {"IPropertySrv::ReadProperty",
       [](Engine& engine) {
         engine.SetProperty(1, "Hue", 4);
         cScrValue out = IntValue(7);
         ObtainService<IPropertySrv>(engine)->ReadProperty(&out, 1, "Hue", nullptr);
         return out.value.i;
       },
       4},
      {"ILinkSrv::ListLinks",
       [](Engine& engine) {
         const auto links = ObtainService<ILinkSrv>(engine);
         ILinkCursor* first = nullptr;
         // The first call gets a null pointer and is correct, so it raises no problem; only the
         // second, which starts from the first cursor, does. Both cursors are owned by this code,
         // and the second must be a new object, not the old pointer left in place.
         links->ListLinks(&first, 0, 0, 0);
         ILinkCursor* second = first;
         links->ListLinks(&second, 0, 0, 0);
         const ComPtr<ILinkCursor> ownedFirst(first);
         const ComPtr<ILinkCursor> ownedSecond(second);
         return second != nullptr && second != first ? 1 : 0;
       },
       1},
      {"ILinkSrv::FindLink",
       [](Engine& engine) {
         // The start is -1 and not 0 because 0 is also the answer for nothing found; an untouched
         // 0 could not be told from a written one.
         LinkId out = -1;
         ObtainService<ILinkSrv>(engine)->FindLink(&out, 0, 1, 0);
         return out;
       },
       0},
      {"ILinkSrv::CreateLink",
       [](Engine& engine) {
         LinkId out = 5;
         ObtainService<ILinkSrv>(engine)->CreateLink(&out, 99, 1, 2);
         return out;
       },
       0},
      {"IObjectSrv::FindNamed",
       [](Engine& engine) {
         ObjectId out = -1;
         ObtainService<IObjectSrv>(engine)->FindNamed(&out, "Nothing");
         return out;
       },
       0},
      {"IObjectSrv::TestMetaproperty",
       [](Engine& engine) {
         std::int32_t out = -1;
         ObtainService<IObjectSrv>(engine)->TestMetaproperty(&out, 1, -2);
         return out;
       },
       0},
      {"IObjectSrv::DescendsFrom",
       [](Engine& engine) {
         std::int32_t out = -1;
         ObtainService<IObjectSrv>(engine)->DescendsFrom(&out, 1, -2);
         return out;
       },
       0},
      {"ISoundScrSrv::StartSchemaSound",
       [](Engine& engine) {
         std::int32_t out = -1;
         ObtainService<ISoundScrSrv>(engine)->StartSchemaSound(&out, 1, 12, 0);
         return out;
       },
       1},
      {"ISoundScrSrv::StartTaggedSound",
       [](Engine& engine) {
         std::int32_t out = -1;
         const char* tags = "Event Activate";
         ObtainService<ISoundScrSrv>(engine)->StartTaggedSound(&out, 1, &tags, 1, 0, 0, 0);
         return out;
       },
       1},
      {"ISoundScrSrv::StopSounds",
       [](Engine& engine) {
         std::int32_t out = -1;
         const char* schema = "";
         ObtainService<ISoundScrSrv>(engine)->StopSounds(&out, 1, &schema, 0);
         return out;
       },
       1},
  };
  return cases;
}

TEST_F(ServicesTest, AnOutValueThatDoesNotArrivePresetIsAProblemAndIsStillWritten) {
  for (const UnpresetCase& c : UnpresetCases()) {
    EXPECT_EQ(c.written, c.call(engine)) << c.operation;
    EXPECT_EQ(std::vector<std::string>{std::string(c.operation) + ": out value not preset"}, engine.Problems());
    // Without clearing, the next row would find the previous row's problem in the list too, and
    // the comparison with a single entry would fail.
    engine.ClearProblems();
  }
}

}  // namespace
