// TrapRelayRepeat: one "TurnOn" becomes a series of "repeat" relays along the
// "ControlDevice" links, "interval" milliseconds apart.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/native/engine_fixture.h"
#include "tests/native/scripts_test_support.h"

namespace {

using namespace scripts_test;
using memory_engine::IntegerOf;

// Drives the TrapRelayRepeat script in a simulated engine and checks when its relays leave and how
// two stored numbers, a count and a timer handle, steer a series. A TurnOn that finds no handle
// stores the count less one, relays at once and, if relays remain, schedules a periodic "Repeat"
// timer; one that finds a handle adds to the count instead. A Repeat relays, then lowers the
// count, and on reaching zero cancels the timer and clears the handle. The fixture links a relay
// object to a device, and Running plants a series already under way, so edge counts need no
// waiting.
constexpr const char kClass[] = "cScr_RepeatingRelay";
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

class TrapRelayRepeatTest : public EngineTest {
protected:
  void SetUp() override {
    engine.CreateLink("ControlDevice", relay, device);
    engine.Attach(relay, "TrapRelayRepeat");
    engine.Send(relay, "BeginScript");
    // Drops the calls made while setting up, so the call counts and orders in the tests begin with
    // their own messages.
    engine.ClearCalls();
  }

  // value() throws when the datum is absent, so a test fails there rather than taking a missing
  // count for 0.
  std::int32_t Count() const { return IntegerOf(engine.Datum(relay, kClass, "m_iRepeatCount").value()); }
  std::int32_t Handle() const { return IntegerOf(engine.Datum(relay, kClass, "m_hTimerHandle").value()); }

  // When each relay reached the device.
  std::vector<std::int32_t> RelayTimes() const {
    // EXPECT lets the walk go on after a mismatch, so the list of times is complete even when a
    // relay carries the wrong thing.
    std::vector<std::int32_t> times;
    for (const auto& message : SentBy(engine, relay)) {
      EXPECT_EQ("TurnOn", message.name);
      EXPECT_EQ(device, message.receiver);
      EXPECT_EQ(Int(0), message.data1);
      times.push_back(message.time);
    }
    return times;
  }

  // A series that looks as if it had been running: the count and a real
  // periodic timer.
  std::int32_t Running(std::int32_t count) {
    const cScrValue data = IntValue(0);
    const std::int32_t handle = engine.Host().ScheduleMessage(relay, "Repeat", 100, 1, &data);
    engine.SetDatum(relay, kClass, "m_iRepeatCount", Int(count));
    // This has to be the handle of the timer just scheduled: a series that ends cancels the timer
    // it finds here, and a nonzero handle is what makes a TurnOn lengthen instead of start.
    engine.SetDatum(relay, kClass, "m_hTimerHandle", Int(handle));
    engine.ClearCalls();
    return handle;
  }

  // Created by member initializers, so both objects exist before SetUp links them.
  const ObjectId relay = engine.CreateObject("relay");
  const ObjectId device = engine.CreateObject("device");
};

TEST_F(TrapRelayRepeatTest, SeriesRelaysAtTurnOnAndAtEachPeriodThenStops) {
  engine.SetDesignNote(relay, "repeat=3;interval=500");

  EXPECT_EQ(0, engine.Send(relay, "TurnOn"));

  const auto timers = engine.PendingTimers();
  ASSERT_EQ(1U, timers.size());
  EXPECT_EQ("Repeat", timers[0].name);
  EXPECT_EQ(relay, timers[0].receiver);
  EXPECT_TRUE(timers[0].repeating);
  EXPECT_EQ(500, timers[0].period);
  EXPECT_EQ(Int(0), timers[0].data);
  EXPECT_EQ(timers[0].handle, Handle());
  // Of the 3 relays the first has gone out with TurnOn, so 2 are left for the timer.
  EXPECT_EQ(2, Count());

  engine.Advance(499);
  EXPECT_EQ((std::vector<std::int32_t>{0}), RelayTimes());
  // The clock goes on to 5499, far past the end. The tick at 500 lowers the count from 2 to 1 and
  // the one at 1000 to 0, which ends the series; a timer left alive would add relays from 1500 on.
  engine.Advance(5000);
  EXPECT_EQ((std::vector<std::int32_t>{0, 500, 1000}), RelayTimes());
  EXPECT_EQ((std::vector<std::int32_t>{timers[0].handle}), engine.CallsTo("IScriptHost::CancelTimer").at(0).args);
  EXPECT_TRUE(engine.PendingTimers().empty());
  EXPECT_EQ(0, Handle());
  EXPECT_EQ(0, Count());
}

// Nothing comes back into the module during the first relay here, so the
// handle read before it still holds: the timer is scheduled and stored at once.
TEST_F(TrapRelayRepeatTest, SeriesStartReadsItsHandleOnceBeforeTheRelay) {
  engine.SetDesignNote(relay, "repeat=3;interval=500");

  EXPECT_EQ(0, engine.Send(relay, "TurnOn"));

  // The count is written before the relay and the handle after the scheduling, so a relay that
  // fails leaves a count without a handle.
  const std::vector<std::string> expected = {"IScriptHost::ReadDatum", "IScriptHost::WriteDatum",
                                             "ILinkSrv::SendAlongLinks", "IScriptHost::ScheduleMessage",
                                             "IScriptHost::WriteDatum"};
  EXPECT_EQ(expected, CallsAmong(engine, {"IScriptHost::ReadDatum", "IScriptHost::WriteDatum",
                                          "ILinkSrv::SendAlongLinks", "IScriptHost::ScheduleMessage"}));
}

TEST_F(TrapRelayRepeatTest, SeriesOfOneRelaysOnceWithoutATimer) {
  engine.SetDesignNote(relay, "repeat=1;interval=500");

  EXPECT_EQ(0, engine.Send(relay, "TurnOn"));

  // 1 less the relay just sent is 0, so nothing is left for a timer to do.
  EXPECT_EQ((std::vector<std::int32_t>{0}), RelayTimes());
  EXPECT_EQ(0U, engine.CallCount("IScriptHost::ScheduleMessage"));
  EXPECT_EQ(0, Count());
  EXPECT_EQ(0, Handle());
}

TEST_F(TrapRelayRepeatTest, NoPositiveRepeatMeansNothingAtAll) {
  for (const char* note : {"", "repeat=0;interval=500", "repeat=-2;interval=500", "interval=500"}) {
    SCOPED_TRACE(note);
    engine.SetDesignNote(relay, note);
    engine.ClearCalls();

    EXPECT_EQ(0, engine.Send(relay, "TurnOn"));

    EXPECT_EQ(0U, engine.CallCount("IScriptHost::WriteDatum"));
    EXPECT_EQ(0U, engine.CallCount("IScriptHost::ScheduleMessage"));
    EXPECT_TRUE(SentBy(engine, relay).empty());
  }
  // Having no design note at all is a case apart from having an empty one.
  engine.RemoveProperty(relay, "DesignNote");
  EXPECT_EQ(0, engine.Send(relay, "TurnOn"));
  EXPECT_TRUE(SentBy(engine, relay).empty());
}

TEST_F(TrapRelayRepeatTest, TurnOnDuringASeriesLengthensItAndKeepsThePeriod) {
  engine.SetDesignNote(relay, "repeat=3;interval=500");
  engine.Send(relay, "TurnOn");
  engine.SetDesignNote(relay, "repeat=3;interval=100");

  EXPECT_EQ(0, engine.Send(relay, "TurnOn"));

  // The first TurnOn left 2 and the second adds its 3, without a relay of its own.
  EXPECT_EQ(5, Count());
  EXPECT_EQ(1U, engine.CallCount("IScriptHost::ScheduleMessage"));
  engine.Advance(10000);
  // One relay at 0 and 5 by the timer, still 500 apart: the new interval of 100 is not taken up
  // while the old timer runs.
  EXPECT_EQ((std::vector<std::int32_t>{0, 500, 1000, 1500, 2000, 2500}), RelayTimes());
  EXPECT_EQ(0, Handle());
}

TEST_F(TrapRelayRepeatTest, CountSaturatesInsteadOfOverflowing) {
  engine.SetQuestVar("many", kMax);
  // The field count is where the series stands and lengthened what TurnOn must make of it. kMax -
  // 1 plus 3 would overflow and stops at kMax, while -5 plus 3 is an ordinary -2 and kMin plus
  // kMax is -1, both within range.
  const struct {
    const char* note;
    std::int32_t count;
    std::int32_t lengthened;
  } cases[] = {{"repeat=3", kMax - 1, kMax},
               {"repeat=$many", kMax, kMax},
               {"repeat=$many", 1, kMax},
               {"repeat=3", -5, -2},
               {"repeat=$many", kMin, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    const std::int32_t handle = Running(c.count);
    engine.SetDesignNote(relay, c.note);

    EXPECT_EQ(0, engine.Send(relay, "TurnOn"));

    EXPECT_EQ(c.lengthened, Count());
    EXPECT_EQ(handle, Handle());
    EXPECT_TRUE(SentBy(engine, relay).empty());
    engine.Host().CancelTimer(handle);
  }
}

TEST_F(TrapRelayRepeatTest, RepeatLowersTheCountDownToTheLowestInteger) {
  const std::int32_t handle = Running(kMin);

  EXPECT_EQ(0, engine.SendTimer(relay, "Repeat"));

  // One less than the lowest integer would overflow, so the count stays put. It is not 0, so the
  // timer goes on as well.
  EXPECT_EQ(kMin, Count());
  EXPECT_EQ(handle, Handle());
  EXPECT_TRUE(engine.TimerPending(handle));
  engine.Host().CancelTimer(handle);
}

TEST_F(TrapRelayRepeatTest, StrayRepeatTimerStillRelaysAndDrivesTheCountBelowZero) {
  EXPECT_EQ(0, engine.SendTimer(relay, "repeat"));
  EXPECT_EQ(0, engine.SendTimer(relay, "Repeat"));

  // No series was running, so the count went from 0 to -1 and then to -2. It never arrived at zero
  // from above, so nothing was cancelled.
  EXPECT_EQ(-2, Count());
  EXPECT_EQ(0U, engine.CallCount("IScriptHost::CancelTimer"));
  EXPECT_EQ(2U, RelayTimes().size());
}

TEST_F(TrapRelayRepeatTest, OtherTimersAreNotItsOwn) {
  const std::int32_t handle = Running(2);

  // As a timer this name is not taken up: the answer is 1, where a TurnOn message gets 0 even
  // without a design note.
  EXPECT_EQ(1, engine.SendTimer(relay, "TurnOn"));
  EXPECT_EQ(1, DeliverUnnamedTimer(engine, relay));

  EXPECT_EQ(2, Count());
  EXPECT_EQ(handle, Handle());
  EXPECT_TRUE(SentBy(engine, relay).empty());
  EXPECT_EQ(0U, engine.CallCount("IScriptHost::WriteDatum"));
  engine.Host().CancelTimer(handle);
}

TEST_F(TrapRelayRepeatTest, MissingServiceInStartLeavesTheCountButRelaysAndSchedulesNothing) {
  engine.SetDesignNote(relay, "repeat=4;interval=100");
  for (const sWithdrawn& missing : {Without<ILinkSrv>("ILinkSrv"), Without<ILinkToolsSrv>("ILinkToolsSrv")}) {
    SCOPED_TRACE(missing.name);
    engine.ClearEffects();
    missing.withdraw(engine);

    EXPECT_EQ(1, engine.Send(relay, "TurnOn"));

    EXPECT_TRUE(ReportedFailure(engine, "TrapRelayRepeat", relay, MissingService(missing.name)));
    // The count was stored before the relay failed: 4 less 1 is 3. With no handle stored, the
    // second pass starts afresh and gets 3 again, where lengthening would have given 7.
    EXPECT_EQ(3, Count());
    EXPECT_EQ(0, Handle());
    EXPECT_TRUE(engine.PendingTimers().empty());
    EXPECT_TRUE(SentBy(engine, relay).empty());
    EXPECT_TRUE(EngineBalanced(engine));
    missing.restore(engine);
  }
  engine.Withdraw<IPropertySrv>();
  engine.ClearEffects();
  EXPECT_EQ(1, engine.Send(relay, "TurnOn"));
  EXPECT_TRUE(ReportedFailure(engine, "TrapRelayRepeat", relay, MissingService("IPropertySrv")));
  // The design note cannot be read now, so this 3 is what the passes above left.
  EXPECT_EQ(3, Count());
  EXPECT_TRUE(EngineBalanced(engine));
}

TEST_F(TrapRelayRepeatTest, MissingServiceInRepeatKeepsTheCountAndTheTimer) {
  const std::int32_t handle = Running(1);
  engine.Withdraw<ILinkSrv>();

  EXPECT_EQ(1, engine.SendTimer(relay, "Repeat"));

  EXPECT_TRUE(ReportedFailure(engine, "TrapRelayRepeat", relay, MissingService("ILinkSrv")));
  // A tick lowers the count after its relay has gone through, unlike the start of a series, so a
  // failed tick does not use up a relay.
  EXPECT_EQ(1, Count());
  EXPECT_EQ(handle, Handle());
  EXPECT_TRUE(engine.TimerPending(handle));
  EXPECT_TRUE(EngineBalanced(engine));

  // Once the service is back, the periodic timer finishes the series.
  engine.Restore<ILinkSrv>();
  engine.Advance(100);
  EXPECT_EQ((std::vector<std::int32_t>{100}), RelayTimes());
  EXPECT_EQ(0, Handle());
  EXPECT_FALSE(engine.TimerPending(handle));
}

TEST_F(TrapRelayRepeatTest, RunningSeriesSurvivesSaveAndReload) {
  engine.SetDesignNote(relay, "repeat=4;interval=100");
  engine.Send(relay, "TurnOn");
  // At 150 the relays at 0 and 100 have gone and 2 remain. The count, the handle and the pending
  // timer must all come through the reload for those to arrive at 200 and 300 and for the timer to
  // end then.
  engine.Advance(150);

  engine.SaveAndReload();

  engine.Advance(1000);
  EXPECT_EQ((std::vector<std::int32_t>{0, 100, 200, 300}), RelayTimes());
  EXPECT_EQ(0, Count());
  EXPECT_EQ(0, Handle());
  EXPECT_TRUE(engine.PendingTimers().empty());
}

}  // namespace
