// Per-call references to the engine's services.
#include "framework/service_ref.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/engine_pointers.h"
#include "tests/native/engine_fixture.h"

namespace {

class ServiceRefTest : public EngineTest {
protected:
  // Picks the release calls out of the call log in the order they were made, which is what the
  // tests below compare.
  std::vector<std::string> Releases() const {
    std::vector<std::string> releases;
    const std::string suffix = "::Release";
    for (const auto& call : engine.Calls()) {
      const std::string& op = call.operation;
      // The length test must come first, since a shorter name would make the subtraction wrap and
      // compare() throw. "ILinkSrv::Release" has 17 characters and the suffix 9, so the comparison
      // starts at 8.
      if (op.size() > suffix.size() && op.compare(op.size() - suffix.size(), suffix.size(), suffix) == 0) {
        releases.push_back(op);
      }
    }
    return releases;
  }
};

TEST_F(ServiceRefTest, HoldsOneReferenceForItsScope) {
  {
    const cServiceRef<ILockSrv> lock(g_pHost);
    EXPECT_EQ(1, engine.ServiceRefs<ILockSrv>());
    const ObjectId object = engine.CreateObject();
    EXPECT_EQ(0, lock->TestLocked(&object));
  }
  EXPECT_EQ(0, engine.ServiceRefs<ILockSrv>());
}

TEST_F(ServiceRefTest, ReleasesInReverseOrderAlsoWhileAFailurePasses) {
  // Leaves only the calls made from here on in the log, so earlier releases cannot appear in the
  // result.
  engine.ClearCalls();
  try {
    const cServiceRef<ILinkSrv> links(g_pHost);
    const cServiceRef<IDataSrv> data(g_pHost);
    // Unwinding destroys data before links, the reverse of their declaration, and the log must
    // show the same order.
    throw std::runtime_error("handler failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ((std::vector<std::string>{"IDataSrv::Release", "ILinkSrv::Release"}), Releases());
}

TEST_F(ServiceRefTest, MissingServiceRaisesNoInterfaceAndReleasesWhatWasHeld) {
  engine.Withdraw<ILinkToolsSrv>();
  engine.ClearCalls();
  try {
    const cServiceRef<ILinkSrv> links(g_pHost);
    // The constructor throws, so tools has no destructor to run; links was complete and is
    // released on the way out. That is why a single Release is expected.
    const cServiceRef<ILinkToolsSrv> tools(g_pHost);
    FAIL() << "obtained a withdrawn service";
  } catch (const no_interface& failure) {
    EXPECT_STREQ("interface not available (ILinkToolsSrv)", failure.what());
  }
  EXPECT_EQ((std::vector<std::string>{"ILinkSrv::Release"}), Releases());
}

TEST_F(ServiceRefTest, TraitManagerComesThroughQueryInterface) {
  const ObjectId archetype = engine.CreateArchetype("Guard");
  const ObjectId guard = engine.CreateObject("Sentry", archetype);
  {
    // The inner block gives the reference back before the service is withdrawn below.
    const cServiceRef<ITraitManager> traits(g_pHost);
    EXPECT_EQ(archetype, traits->ArchetypeOf(guard));
  }
  engine.Withdraw<ITraitManager>();
  // Braces are needed: with parentheses the statement would declare a variable named g_pHost
  // instead of building a reference from it.
  EXPECT_THROW(cServiceRef<ITraitManager>{g_pHost}, no_interface);
}

// A trait manager that only counts its references.
struct CountedTraits : ITraitManager {
  HRESULT COM_CALL QueryInterface(const GUID& /*iid*/, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The counter is unsigned, so one Release too many wraps to a huge number and fails the checks
  // for 0. Reaching 0 deletes nothing, as the object is a member of its host.
  ULONG COM_CALL AddRef() override { return ++refs; }
  ULONG COM_CALL Release() override { return --refs; }
  ObjectId COM_CALL ArchetypeOf(ObjectId /*object*/) override { return 0; }
  ULONG refs = 0;
};

// A script manager whose QueryInterface answers what the test says, handing
// out a reference to the trait manager when it answers a success code.
struct AnsweringHost : IScriptHost {
  HRESULT COM_CALL QueryInterface(const GUID& /*iid*/, void** out) override {
    // HRESULT is signed and its failures are negative, so this hands out the pointer for S_OK and
    // S_FALSE alike, with a reference the caller must release.
    if (answer >= 0) {
      traits.AddRef();
      *out = &traits;
    } else {
      *out = nullptr;
    }
    return answer;
  }
  // The host lives on the test's stack, so its own count is not kept.
  ULONG COM_CALL AddRef() override { return 1; }
  ULONG COM_CALL Release() override { return 1; }
  IUnknown* COM_CALL QueryService(const GUID& /*iid*/) override { return nullptr; }
  HRESULT COM_CALL DeliverMessage(sScrMsg* /*message*/, cScrValue* /*reply*/) override { return S_OK; }
  HRESULT COM_CALL CancelTimer(std::int32_t /*timer*/) override { return S_OK; }
  std::int32_t COM_CALL ScheduleMessage(std::int32_t /*receiver*/, const char* /*name*/, std::int32_t /*delayMs*/,
                                        std::int32_t /*repeat*/, const cScrValue* /*data*/) override {
    return 0;
  }
  std::int32_t COM_CALL HasDatum(const sScrDataTag* /*tag*/) override { return 0; }
  HRESULT COM_CALL ReadDatum(const sScrDataTag* /*tag*/, cScrValue* /*out*/) override { return S_OK; }
  HRESULT COM_CALL WriteDatum(const sScrDataTag* /*tag*/, const cScrValue* /*value*/) override { return S_OK; }

  HRESULT answer = S_OK;
  CountedTraits traits;
};

TEST(ServiceRefAnswerTest, OnlySuccessItselfObtainsTheTraitManager) {
  // An unspecified failure, and a success code other than S_OK (S_FALSE).
  for (const HRESULT answer : {static_cast<HRESULT>(0x80004005U), HRESULT{1}}) {
    AnsweringHost host;
    host.answer = answer;
    try {
      const cServiceRef<ITraitManager> traits(&host);
      // ADD_FAILURE does not return, unlike FAIL, so the second answer is still tried after a
      // failure on the first.
      ADD_FAILURE() << "obtained with answer " << answer;
    } catch (const no_interface& failure) {
      EXPECT_STREQ("interface not available (ITraitManager)", failure.what());
    }
    // For S_FALSE the host did count a reference up to 1, so 0 here means it was given back before
    // the exception left. For the failure code none was ever handed out.
    EXPECT_EQ(0U, host.traits.refs) << "answer " << answer;
  }

  // The counterpart with the default S_OK: the same host now yields the manager, held once in the
  // block and released after it.
  AnsweringHost host;
  {
    const cServiceRef<ITraitManager> traits(&host);
    EXPECT_EQ(1U, host.traits.refs);
  }
  EXPECT_EQ(0U, host.traits.refs);
}

}  // namespace
