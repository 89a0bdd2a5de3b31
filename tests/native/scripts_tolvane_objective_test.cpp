// TolvaneObjective: 35 minutes after the start, or when turned on, the
// objective locks itself and rolls a growing chance every 30 seconds until
// a roll relays "TurnOn" along its "ControlDevice" links.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "module/script_module.h"
#include "tests/native/engine_fixture.h"
#include "tests/native/scripts_test_support.h"

namespace {

using namespace scripts_test;
using memory_engine::IntegerOf;
using memory_engine::TimerInfo;

// Runs the objective on the engine's own clock with queued random draws, so that waits and rolls
// are exact. A simulation start arms "EnoughAlready"; that timer or a "TurnOn" locks the object
// and rolls once, and a failed roll starts the repeating "ItsComingToMe". The chance and both
// timer handles are kept in the engine's store, where a handle of 0 means no timer. A draw has to
// be queued before the message or clock step that uses it. Tests that need an untouched object for
// each case build a new engine.
constexpr const char kClass[] = "cScr_TolvaneObjective";
// In milliseconds: 35 * 60 * 1000.
constexpr std::int64_t kEnoughAlready = 2100000;
constexpr std::int64_t kRollPeriod = 30000;
// Fails at any chance up to 99, so also at 66, the highest the script reaches by its own steps.
constexpr float kFails = 0.999F;
// Succeeds at any chance from 1 up; at 0 it fails, because the draw must be below the chance.
constexpr float kSucceeds = 0.0F;

class TolvaneObjectiveTest : public EngineTest {
protected:
  void SetUp() override {
    engine.CreateLink("ControlDevice", objective, device);
    // Attached but not started: the store and the timer list stay empty until a test acts.
    engine.Attach(objective, "TolvaneObjective");
  }

  // Empty if nothing is stored. The three readers below replace that with a default value, so a
  // test that nothing was stored asks DatumCount.
  std::optional<Value> Datum(const char* name) const { return engine.Datum(objective, kClass, name); }
  std::int32_t Chance() const { return IntegerOf(Datum("m_iTriggerChance").value_or(Value{})); }
  std::int32_t SmallHandle() const { return IntegerOf(Datum("m_hSmallTimerHandle").value_or(Value{})); }
  std::int32_t BigHandle() const { return IntegerOf(Datum("m_hBigTimerHandle").value_or(Value{})); }

  std::vector<TimerInfo> Timers(const std::string& name) const {
    std::vector<TimerInfo> found;
    for (const auto& timer : engine.PendingTimers()) {
      // An exact comparison, unlike the script's own, which ignores case; it finds timers under
      // the spelling the script gave them.
      if (timer.name == name) {
        found.push_back(timer);
      }
    }
    return found;
  }

  // How many "TurnOn" relays reached the device, each with integer 0.
  std::size_t Relays() const {
    // The count runs on from call to call, so a second result of 1 shows that no further relay was
    // sent.
    const auto relays = engine.Messages("TurnOn", device);
    for (const auto& relay : relays) {
      EXPECT_EQ(objective, relay.sender);
      EXPECT_EQ(Int(0), relay.data1);
    }
    return relays.size();
  }

  // Started, and past "EnoughAlready" with a failed first roll.
  void Rolling() {
    // Leaves the object locked, the clock at 2100000, the chance still at 24 and one repeating
    // timer pending. The draw is queued before the clock moves because the first roll happens
    // inside Advance.
    engine.SendSim(objective, true);
    engine.QueueRandomReal(kFails);
    engine.Advance(kEnoughAlready);
  }

  const ObjectId objective = engine.CreateObject("objective");
  const ObjectId device = engine.CreateObject("device");
};

TEST_F(TolvaneObjectiveTest, SimulationStartStoresTheStartValuesAndArmsTheBigTimerOnce) {
  EXPECT_EQ(0, engine.SendSim(objective, false));
  EXPECT_EQ(0U, engine.DatumCount());
  EXPECT_TRUE(engine.PendingTimers().empty());

  engine.SendSim(objective, true);

  EXPECT_EQ(24, Chance());
  EXPECT_EQ(0, SmallHandle());
  const auto big = Timers("EnoughAlready");
  ASSERT_EQ(1U, big.size());
  EXPECT_EQ(big[0].handle, BigHandle());
  EXPECT_EQ(objective, big[0].receiver);
  // The engine's clock starts at 0, so the due time equals the delay.
  EXPECT_EQ(kEnoughAlready, big[0].due);
  EXPECT_FALSE(big[0].repeating);
  EXPECT_EQ(Int(0), big[0].data);

  // The stored handle is no longer 0, so a second start must not arm a second timer beside the
  // first.
  engine.SendSim(objective, true);
  EXPECT_EQ(1U, engine.PendingTimers().size());
}

TEST_F(TolvaneObjectiveTest, SimulationStartKeepsSavedValues) {
  engine.SetDatum(objective, kClass, "m_iTriggerChance", Int(40));
  // Saved handles of 0 are kept as values but mean that no timer is running, so the start still
  // arms the big one.
  engine.SetDatum(objective, kClass, "m_hSmallTimerHandle", Int(0));
  engine.SetDatum(objective, kClass, "m_hBigTimerHandle", Int(0));

  engine.SendSim(objective, true);

  EXPECT_EQ(40, Chance());
  EXPECT_EQ(1U, Timers("EnoughAlready").size());
}

TEST_F(TolvaneObjectiveTest, EnoughAlreadyLocksAndRelaysWhenTheFirstRollSucceeds) {
  engine.SendSim(objective, true);
  // Just below 0.24, so it succeeds at the start chance of 24: the first roll uses the chance
  // without raising it.
  engine.QueueRandomReal(0.2399F);

  engine.Advance(kEnoughAlready);

  EXPECT_TRUE(engine.IsLocked(objective));
  EXPECT_EQ(1U, Relays());
  // The timer has fired and will not repeat, so its handle is cleared.
  EXPECT_EQ(0, BigHandle());
  EXPECT_TRUE(engine.PendingTimers().empty());
  EXPECT_EQ((std::vector<std::int32_t>{0}), engine.Messages("Timer", objective)[0].answers);
}

TEST_F(TolvaneObjectiveTest, AFailedFirstRollStartsTheRepeatingRoll) {
  engine.SendSim(objective, true);
  // Just above 0.24, the other side of the same limit.
  engine.QueueRandomReal(0.2401F);

  engine.Advance(kEnoughAlready);

  EXPECT_TRUE(engine.IsLocked(objective));
  EXPECT_EQ(0U, Relays());
  EXPECT_EQ(0, BigHandle());
  const auto rolls = Timers("ItsComingToMe");
  ASSERT_EQ(1U, rolls.size());
  EXPECT_EQ(rolls[0].handle, SmallHandle());
  EXPECT_TRUE(rolls[0].repeating);
  EXPECT_EQ(kRollPeriod, rolls[0].period);
  // Started from "EnoughAlready", the repeating timer carries 1 and the answer is 1; started from
  // "TurnOn", both are 0.
  EXPECT_EQ(Int(1), rolls[0].data);
  EXPECT_EQ((std::vector<std::int32_t>{1}), engine.Messages("Timer", objective)[0].answers);
}

TEST_F(TolvaneObjectiveTest, EachRepeatedRollRaisesTheChanceFirstUpToSixtySix) {
  Rolling();
  // From 24 the chance rises by 2 for 13 rolls, up to 50, then by 1 for 16 rolls, up to 66. The
  // 30th roll leaves it at 66.
  const std::vector<std::int32_t> expected = {26, 28, 30, 32, 34, 36, 38, 40, 42, 44, 46, 48, 50, 51, 52,
                                              53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 66};
  std::vector<std::int32_t> chances;
  for (std::size_t roll = 0; roll < expected.size(); ++roll) {
    engine.QueueRandomReal(kFails);
    // One period fires one roll, so each chance is read right after its own step.
    engine.Advance(kRollPeriod);
    chances.push_back(Chance());
  }
  EXPECT_EQ(expected, chances);
  EXPECT_EQ(0U, Relays());
  EXPECT_EQ(1U, Timers("ItsComingToMe").size());
}

TEST_F(TolvaneObjectiveTest, TheRollUsesTheRaisedChanceAndASuccessStopsTheRolling) {
  Rolling();
  // 0.25 fails at the 24 before the step and succeeds at the 26 after it.
  engine.QueueRandomReal(0.25F);

  engine.Advance(kRollPeriod);

  EXPECT_EQ(1U, Relays());
  EXPECT_EQ(0, SmallHandle());
  EXPECT_TRUE(engine.PendingTimers().empty());
  // No draw is queued for these ten periods, as none may be needed: the timer is gone.
  engine.Advance(10 * kRollPeriod);
  EXPECT_EQ(1U, Relays());
}

TEST_F(TolvaneObjectiveTest, AChanceAboveTheStepsIsLeftAsItIs) {
  Rolling();
  // 80 lies above the limit of 66, yet it is not lowered to it.
  engine.SetDatum(objective, kClass, "m_iTriggerChance", Int(80));
  engine.ClearCalls();
  engine.QueueRandomReal(kFails);

  engine.Advance(kRollPeriod);

  EXPECT_EQ(80, Chance());
  // Neither the unchanged chance nor the handle of the timer that runs on is written again.
  EXPECT_EQ(0U, engine.CallCount("IScriptHost::WriteDatum"));
}

// A chance of c percent succeeds for draws below c/100.
TEST_F(TolvaneObjectiveTest, TurnOnRollsOnceWithTheStoredChance) {
  // The limit itself fails: 0.5 is not below 50/100. A chance of 0 or less fails even at a draw of
  // 0.0, and one of 100 or more succeeds even at 0.9999.
  const struct {
    std::int32_t chance;
    float draw;
    bool succeeds;
  } cases[] = {{24, 0.2399F, true}, {24, 0.2401F, false}, {50, 0.5F, false},    {50, 0.4999F, true},
               {0, 0.0F, false},    {-3, 0.0F, false},    {100, 0.9999F, true}, {250, 0.9999F, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "chance " << c.chance << ", draw " << c.draw);
    // "TurnOn" locks its object, and a locked one would refuse the next row, so each row gets its
    // own engine.
    Engine fresh(&ScriptModuleInit);
    const ObjectId target = fresh.CreateObject("target");
    const ObjectId subject = fresh.CreateObject("subject");
    fresh.CreateLink("ControlDevice", subject, target);
    fresh.Attach(subject, "TolvaneObjective");
    // There is no simulation start here, so the chance has to be stored by hand and no big timer
    // is pending. The timer counted after a failed roll is therefore the repeating one.
    fresh.SetDatum(subject, kClass, "m_iTriggerChance", Int(c.chance));
    fresh.QueueRandomReal(c.draw);

    EXPECT_EQ(0, fresh.Send(subject, "TurnOn"));

    EXPECT_EQ(c.succeeds ? 1U : 0U, fresh.Messages("TurnOn", target).size());
    EXPECT_EQ(c.succeeds ? 0U : 1U, fresh.PendingTimers().size());
    EXPECT_TRUE(fresh.IsLocked(subject));
    fresh.ReleaseScripts();
    EXPECT_TRUE(EngineBalanced(fresh));
  }
}

TEST_F(TolvaneObjectiveTest, TurnOnCancelsThePendingBigTimerAndStartsRollingWithItsData) {
  engine.SendSim(objective, true);
  // Read before "TurnOn", which sets the stored handle to 0; without this copy the cancelled timer
  // could not be looked up.
  const std::int32_t big = BigHandle();
  engine.QueueRandomReal(kFails);

  EXPECT_EQ(0, engine.Send(objective, "TurnOn"));

  EXPECT_FALSE(engine.TimerPending(big));
  EXPECT_EQ(0, BigHandle());
  EXPECT_TRUE(engine.IsLocked(objective));
  const auto rolls = Timers("ItsComingToMe");
  ASSERT_EQ(1U, rolls.size());
  EXPECT_EQ(Int(0), rolls[0].data);
  EXPECT_EQ(rolls[0].handle, SmallHandle());
}

TEST_F(TolvaneObjectiveTest, TurnOnOnALockedObjectChangesNothing) {
  engine.SendSim(objective, true);
  engine.SetLocked(objective, true);
  const std::int32_t big = BigHandle();
  // Drops the calls of the start, so the counts below cover "TurnOn" alone. The lock is tested
  // before anything is drawn, written or cancelled.
  engine.ClearCalls();

  EXPECT_EQ(1, engine.Send(objective, "TurnOn"));

  EXPECT_TRUE(engine.TimerPending(big));
  EXPECT_EQ(1U, engine.PendingTimers().size());
  EXPECT_EQ(0U, engine.CallCount("IDataSrv::DrawRandomReal"));
  EXPECT_EQ(0U, engine.CallCount("IScriptHost::WriteDatum"));
}

// Only a number locks: a text or vector "Locked" reads as 0, never as its
// block's address, and the block the engine handed out goes back. A failed
// roll's timer then carries the integer 0.
TEST_F(TolvaneObjectiveTest, TurnOnTakesATextOrVectorLockedAsUnlocked) {
  // One row takes the path of a successful roll and the other that of a failed one, so both are
  // covered with an unusual lock value.
  const struct {
    Value locked;
    float draw;
  } cases[] = {{Value(std::string("yes")), kSucceeds}, {Value(memory_engine::Vector3{1, 0, 0}), kFails}};
  for (const auto& c : cases) {
    // The index of the value's type labels the row in a failure message.
    SCOPED_TRACE(c.locked.index());
    Engine fresh(&ScriptModuleInit);
    const ObjectId target = fresh.CreateObject("target");
    const ObjectId subject = fresh.CreateObject("subject");
    fresh.CreateLink("ControlDevice", subject, target);
    fresh.Attach(subject, "TolvaneObjective");
    fresh.SetDatum(subject, kClass, "m_iTriggerChance", Int(24));
    fresh.SetProperty(subject, "Locked", c.locked);
    fresh.QueueRandomReal(c.draw);

    EXPECT_EQ(0, fresh.Send(subject, "TurnOn"));

    // Whatever type was there before, locking replaces it with the integer 1.
    EXPECT_EQ(Int(1), fresh.Property(subject, "Locked"));
    // Comparing floats exactly works here because the draw is an unchanged copy of the constant.
    const bool succeeds = c.draw == kSucceeds;
    EXPECT_EQ(succeeds ? 1U : 0U, fresh.Messages("TurnOn", target).size());
    const auto timers = fresh.PendingTimers();
    ASSERT_EQ(succeeds ? 0U : 1U, timers.size());
    if (!succeeds) {
      EXPECT_EQ(Int(0), timers[0].data);
    }
    fresh.ReleaseScripts();
    EXPECT_TRUE(EngineBalanced(fresh));
  }
}

TEST_F(TolvaneObjectiveTest, TimerNamesAreMatchedWithoutRegardToCaseAndOthersAreIgnored) {
  engine.SendSim(objective, true);
  engine.QueueRandomReal(kSucceeds);

  EXPECT_EQ(0, engine.SendTimer(objective, "ENOUGHALREADY"));
  EXPECT_EQ(1U, Relays());

  // A longer name that merely begins like the known one does not match, and a timer without a name
  // is answered with 1 as well.
  EXPECT_EQ(1, engine.SendTimer(objective, "EnoughAlreadyNot"));
  EXPECT_EQ(1, DeliverUnnamedTimer(engine, objective));
  EXPECT_EQ(1U, Relays());
}

// Unlocked by other means while rolling, then turned on again; or re-armed by
// a new start while rolling: only the newest repeating roll may run.
TEST_F(TolvaneObjectiveTest, StartingARollCancelsTheOneStillRunning) {
  Rolling();
  const std::int32_t first = SmallHandle();
  // Needed because "TurnOn" on a locked object does nothing, and the first roll has locked it.
  engine.SetLocked(objective, false);
  engine.QueueRandomReal(kFails);

  engine.Send(objective, "TurnOn");

  EXPECT_FALSE(engine.TimerPending(first));
  ASSERT_EQ(1U, Timers("ItsComingToMe").size());
  const std::int32_t second = SmallHandle();
  EXPECT_NE(first, second);

  // The big handle is 0 by now, so this start arms "EnoughAlready" again while the second roll is
  // running.
  engine.SendSim(objective, true);
  engine.QueueRandomReal(kFails);
  // Sent by hand because waiting 2100000 would fire the running roll about 70 times, each needing
  // a draw of its own.
  engine.SendTimer(objective, "EnoughAlready");

  const auto rolls = Timers("ItsComingToMe");
  ASSERT_EQ(1U, rolls.size());
  EXPECT_EQ(rolls[0].handle, SmallHandle());
  EXPECT_FALSE(engine.TimerPending(second));
}

TEST_F(TolvaneObjectiveTest, SaveAndReloadWhileRollingKeepsTheChanceAndHandlesAndRollingGoesOn) {
  Rolling();
  engine.QueueRandomReal(kFails);
  // Two periods mean two rolls inside one Advance, so both draws are queued first; they take the
  // chance from 24 to 26 and then 28.
  engine.QueueRandomReal(kFails);
  engine.Advance(2 * kRollPeriod);
  const std::int32_t handle = SmallHandle();

  engine.SaveAndReload();

  EXPECT_EQ(28, Chance());
  // The pending timer goes on under the same handle after the reload, and the success below needs
  // it to stop that timer.
  EXPECT_EQ(handle, SmallHandle());
  EXPECT_EQ(0, BigHandle());
  engine.QueueRandomReal(0.295F);  // fails at 28, succeeds at 30
  engine.Advance(kRollPeriod);
  EXPECT_EQ(30, Chance());
  EXPECT_EQ(1U, Relays());
  EXPECT_FALSE(engine.TimerPending(handle));
  EXPECT_EQ(0, SmallHandle());
}

TEST_F(TolvaneObjectiveTest, AMissingServiceIsReportedAndEarlierWritesStay) {
  // Started from the timer, the big handle is cleared before the lock is set, so it is 0 in those
  // three rows. "TurnOn" reads the lock first, so without the property service it fails with the
  // handle untouched.
  struct {
    sWithdrawn missing;
    bool viaTurnOn;
    bool drawn;             // whether the roll came before the failure
    bool bigHandleCleared;  // written before the failure
  } const cases[] = {
      {Without<IPropertySrv>("IPropertySrv"), false, false, true},
      {Without<IDataSrv>("IDataSrv"), false, false, true},
      {Without<ILinkSrv>("ILinkSrv"), false, true, true},
      {Without<IPropertySrv>("IPropertySrv"), true, false, false},
      {Without<IDataSrv>("IDataSrv"), true, false, true},
      {Without<ILinkToolsSrv>("ILinkToolsSrv"), true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.missing.name) + (c.viaTurnOn ? " on TurnOn" : " on EnoughAlready"));
    // An earlier round may have locked the object, and "TurnOn" would then answer 1 without
    // reaching the missing service.
    engine.SetLocked(objective, false);
    engine.SendSim(objective, true);
    // The start arms a big timer if the round before cleared its handle and otherwise keeps the
    // old one. Either way it must not be 0 here, or the check of the cleared handle would prove
    // nothing.
    ASSERT_NE(0, BigHandle());
    engine.ClearEffects();
    c.missing.withdraw(engine);
    // A draw queued for a row that fails before rolling would be left over for a later one. Where
    // the roll does happen it has to succeed, so that the handler goes on to the relay and fails
    // there.
    if (c.drawn) {
      engine.QueueRandomReal(kSucceeds);
    }

    const std::int32_t answer =
        c.viaTurnOn ? engine.Send(objective, "TurnOn") : engine.SendTimer(objective, "EnoughAlready");

    EXPECT_EQ(1, answer);
    EXPECT_TRUE(ReportedFailure(engine, "TolvaneObjective", objective, MissingService(c.missing.name)));
    EXPECT_EQ(0U, Relays());
    EXPECT_EQ(c.bigHandleCleared, BigHandle() == 0);
    EXPECT_TRUE(EngineBalanced(engine));
    c.missing.restore(engine);
  }
}

}  // namespace
