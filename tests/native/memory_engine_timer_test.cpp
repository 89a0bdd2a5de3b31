// Timed messages on the engine's virtual clock.
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/engine_pointers.h"
#include "memory_engine_probe.h"

namespace {

using memory_engine::FreeScrValue;
using memory_engine::Value;

class TimerTest : public ProbeEngineTest {
protected:
  void SetUp() override {
    // The base must run first: it registers "ProbeA", which Attach then needs, and empties what
    // earlier tests left in the probe's statics.
    ProbeEngineTest::SetUp();
    engine.Attach(5, "ProbeA");
  }

  std::int32_t Schedule(const char* name, std::int32_t delay, bool repeating = false, cScrValue data = IntValue(0)) {
    // The data's address is that of a parameter that is gone once this returns, so a timer that
    // fires later cannot depend on it.
    return g_pHost->ScheduleMessage(5, name, delay, repeating ? 1 : 0, &data);
  }

  // "name@time" for every timer the probe saw.
  static std::vector<std::string> Fired() {
    std::vector<std::string> fired;
    for (const ProbeSeen& seen : ProbeScript::Seen()) {
      if (seen.name == "Timer") {
        // The time is the one carried by the message, so these texts show when a timer was due and
        // not merely that it arrived.
        fired.push_back(seen.timerName + "@" + std::to_string(seen.time));
      }
    }
    return fired;
  }
};

TEST_F(TimerTest, HandlesAreUniqueAndNonzero) {
  std::set<std::int32_t> handles;
  for (int i = 0; i < 5; ++i) {
    // Mixes repeating and one-shot timers, and a delay of 0, to show that neither affects the
    // handles. No handle may be 0.
    handles.insert(Schedule("T", 10 * i, i % 2 == 0));
  }
  EXPECT_EQ(5U, handles.size());
  EXPECT_EQ(0U, handles.count(0));
}

TEST_F(TimerTest, DueTimersArriveInDueOrderWithTiesInSchedulingOrder) {
  Schedule("late", 30);
  Schedule("early", 10);
  Schedule("tie1", 20);
  Schedule("tie2", 20);
  engine.Advance(9);
  EXPECT_TRUE(Fired().empty());
  // The clock goes from 9 to 30, and a timer due exactly at the end still fires. Each message
  // carries its own due time rather than the 30 the clock stops at.
  engine.Advance(21);
  EXPECT_EQ((std::vector<std::string>{"early@10", "tie1@20", "tie2@20", "late@30"}), Fired());
  EXPECT_EQ(30, engine.Now());
  EXPECT_TRUE(engine.PendingTimers().empty());
}

TEST_F(TimerTest, ARepeatingTimerComesBackEveryPeriodUntilCancelled) {
  const std::int32_t handle = Schedule("Repeat", 500, true);
  // One long step delivers each period it passes, at 500 and 1000. The next is due at 1500, so the
  // timer is still pending at 1200.
  engine.Advance(1200);
  EXPECT_EQ((std::vector<std::string>{"Repeat@500", "Repeat@1000"}), Fired());
  EXPECT_TRUE(engine.TimerPending(handle));
  g_pHost->CancelTimer(handle);
  engine.Advance(5000);
  EXPECT_EQ(2U, Fired().size());
  EXPECT_FALSE(engine.TimerPending(handle));
}

TEST_F(TimerTest, AHandlerMayCancelItsOwnRepeatingTimer) {
  const std::int32_t handle = Schedule("Repeat", 100, true);
  ProbeScript::OnMessage() = [&](ProbeScript&, sScrMsg&, cScrValue*) {
    // The probe logs a message before calling this hook, so the count is 3 while the third
    // delivery is still being handled. Cancelling at that point must prevent the fourth, although
    // 700 ms remain in the step.
    if (Fired().size() == 3) {
      g_pHost->CancelTimer(handle);
    }
    return 0;
  };
  engine.Advance(1000);
  EXPECT_EQ((std::vector<std::string>{"Repeat@100", "Repeat@200", "Repeat@300"}), Fired());
}

TEST_F(TimerTest, CancelledTimersNeverArriveAndOnlyRealCancellationsAreLogged) {
  const std::int32_t handle = Schedule("TurnOn", 100);
  g_pHost->CancelTimer(handle);
  // The second cancellation finds nothing to cancel. It counts as a call, but it adds no
  // TimerCancelled effect.
  g_pHost->CancelTimer(handle);
  engine.Advance(1000);
  EXPECT_TRUE(Fired().empty());
  EXPECT_EQ(2U, engine.CallCount("IScriptHost::CancelTimer"));
  const auto cancelled = engine.EffectsOf<memory_engine::TimerCancelled>();
  ASSERT_EQ(1U, cancelled.size());
  EXPECT_EQ(handle, cancelled[0].handle);
  EXPECT_EQ("TurnOn", cancelled[0].name);
}

TEST_F(TimerTest, CancellingAHandleNeverIssuedIsAProblemAndASpentOneIsNot) {
  const std::int32_t fired = Schedule("Fired", 10);
  const std::int32_t cancelled = Schedule("Cancelled", 10);
  g_pHost->CancelTimer(cancelled);
  engine.Advance(10);
  struct CancelCase {
    std::int32_t handle;
    bool issued;
  };
  // A handle already fired or cancelled is accepted quietly. The last row takes the number after
  // the newest handle, which has not been given out yet.
  for (const CancelCase& c : {CancelCase{fired, true}, CancelCase{cancelled, true}, CancelCase{0, false},
                              CancelCase{-1, false}, CancelCase{cancelled + 1, false}}) {
    g_pHost->CancelTimer(c.handle);
    const std::vector<std::string> expected =
        c.issued ? std::vector<std::string>{}
                 : std::vector<std::string>{"IScriptHost::CancelTimer: handle " + std::to_string(c.handle) +
                                            " never issued"};
    EXPECT_EQ(expected, engine.Problems()) << c.handle;
    engine.ClearProblems();
  }
  // The one effect comes from the cancellation before the loop; none of the five in the loop
  // cancelled anything.
  EXPECT_EQ(1U, engine.EffectsOf<memory_engine::TimerCancelled>().size());
}

TEST_F(TimerTest, ScheduleMessageWantsARepeatFlagOfZeroOrOneAndData) {
  const cScrValue data = IntValue(0);
  struct ScheduleCase {
    std::int32_t repeat;
    const cScrValue* data;
    std::vector<std::string> problems;
  };
  const std::vector<ScheduleCase> cases = {
      {0, &data, {}},
      {1, &data, {}},
      {2, &data, {"IScriptHost::ScheduleMessage: repeat flag 2"}},
      {-1, &data, {"IScriptHost::ScheduleMessage: repeat flag -1"}},
      {0, nullptr, {"IScriptHost::ScheduleMessage: null data"}},
  };
  for (const ScheduleCase& c : cases) {
    // Even a call that is reported as a problem still answers a usable handle. It is cancelled at
    // once so that no timer is carried into the next row.
    const std::int32_t handle = g_pHost->ScheduleMessage(5, "T", 10, c.repeat, c.data);
    EXPECT_NE(0, handle);
    g_pHost->CancelTimer(handle);
    EXPECT_EQ(c.problems, engine.Problems()) << c.repeat;
    engine.ClearProblems();
  }
}

TEST_F(TimerTest, ANoDelayTimerWaitsForTheNextAdvance) {
  Schedule("Now", 0);
  // A negative delay counts as 0. Were it kept, this timer would be due at -40 and arrive ahead of
  // "Now"; instead both are due at 0 and keep their scheduling order.
  Schedule("Before", -40);
  EXPECT_TRUE(Fired().empty());
  // A step of zero length still delivers what is due at the present time, while scheduling alone
  // delivers nothing.
  engine.Advance(0);
  EXPECT_EQ((std::vector<std::string>{"Now@0", "Before@0"}), Fired());
}

TEST_F(TimerTest, ARepeatingTimerWithoutAPositivePeriodRepeatsEveryMillisecond) {
  for (const std::int32_t period : {0, -25}) {
    ProbeScript::Seen().clear();
    const std::int32_t handle = Schedule("Fast", period, true);
    engine.Advance(3);
    // The first firing comes at the start of the step and then one each millisecond: 0, 1, 2 and 3
    // in the first round, 3, 4, 5 and 6 in the second.
    EXPECT_EQ(4U, Fired().size()) << period;
    // Without this the first timer would keep firing and spoil the count for the second period.
    g_pHost->CancelTimer(handle);
  }
}

TEST_F(TimerTest, TheTimerMessageCarriesACopyOfTheData) {
  cScrValue data = EmptyValue();
  data.SetString("payload");
  Schedule("TurnOn", 10, false, data);
  // The original text is freed before the timer is due, so both the message and the logged effect
  // must hold copies made when it was scheduled.
  FreeScrValue(data, engine.Allocator());
  engine.Advance(10);
  ASSERT_EQ(1U, ProbeScript::Seen().size());
  EXPECT_EQ(Value{std::string("payload")}, ProbeScript::Seen()[0].data1);
  const auto scheduled = engine.EffectsOf<memory_engine::TimerScheduled>();
  ASSERT_EQ(1U, scheduled.size());
  EXPECT_EQ(Value{std::string("payload")}, scheduled[0].data);
  EXPECT_EQ(10, scheduled[0].delay);
}

TEST_F(TimerTest, TimersSurviveAReload) {
  Schedule("TurnOn", 100);
  // The reload happens with the timer pending. It must keep its due time of 100 and still reach
  // the script on object 5 afterwards.
  engine.SaveAndReload();
  engine.Advance(100);
  EXPECT_EQ((std::vector<std::string>{"TurnOn@100"}), Fired());
}

TEST_F(TimerTest, TimersThatKeepReArmingWithNoDelayStopTheClockWithAnError) {
  ProbeScript::OnMessage() = [&](ProbeScript&, sScrMsg&, cScrValue*) {
    // Each delivery arms another timer due at the same instant, so the clock could never move past
    // 0. The engine must give up with an exception instead of looping forever.
    Schedule("Again", 0);
    return 0;
  };
  Schedule("Again", 0);
  EXPECT_THROW(engine.Advance(10), std::runtime_error);
}

}  // namespace
