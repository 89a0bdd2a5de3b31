// TrapRandomTimer: "TurnOn" comes back after a random delay and goes out
// along the "ControlDevice" links; starts are held back while locked.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/native/engine_fixture.h"
#include "tests/native/scripts_test_support.h"

namespace {

using namespace scripts_test;
using memory_engine::IntegerOf;

// Checks a delayed relay as a small state machine over two stored values, the timer handle and a
// flag for a start held back by the lock. A TurnOn message to the unlocked trap draws a delay and
// schedules a timer back to the trap; when that timer message arrives, the trap sends to its
// linked devices. Some tests play this through with Advance(), others write a state with Enter()
// and send one event with Trigger(). Delays are queued beforehand with QueueRandomInt(), which
// makes the random draw predictable.
constexpr const char kClass[] = "cScr_RandomTimer";
// The delay queued where its size doesn't matter. It lies outside bounds such as 0 to 5, so
// finding it unchanged in the schedule shows that the script uses the drawn number as it is.
constexpr std::int32_t kDrawn = 250;

// The four combinations of two facts: Armed means a nonzero stored handle, Held means the deferred
// flag is 1.
enum class State { Idle, Armed, Held, ArmedAndHeld };
// The two TurnOn events send the same message; what tells them apart is the lock that Enter() has
// set beforehand.
enum class Event { TurnOnUnlocked, TurnOnLocked, NowLocked, NowUnlocked, TimerFires };

class TrapRandomTimerTest : public EngineTest {
protected:
  void SetUp() override {
    // The order of these two links is the order in which the tests expect the receivers.
    engine.CreateLink("ControlDevice", trap, first);
    engine.CreateLink("ControlDevice", trap, second);
    // A link of another kind, whose object must never turn up among the receivers.
    engine.CreateLink("ScriptParams", trap, engine.CreateObject("not a device"));
    engine.Attach(trap, "TrapRandomTimer");
    engine.Send(trap, "BeginScript");
  }

  // value() throws when the datum is absent, so a missing value can't be mistaken for 0.
  std::int32_t Deferred() const { return IntegerOf(engine.Datum(trap, kClass, "m_iDeferred").value()); }
  std::int32_t Handle() const { return IntegerOf(engine.Datum(trap, kClass, "m_hTimerHandle").value()); }

  // Sets the lock first, since a change of lock is itself a message, then the
  // stored pair; an armed state has a real pending timer. Answers its handle.
  std::int32_t Enter(State state, bool locked) {
    engine.SetLocked(trap, locked);
    // Clears away timers left by the previous case, so that a count of one pending timer later
    // means the new one.
    for (const auto& timer : engine.PendingTimers()) {
      engine.Host().CancelTimer(timer.handle);
    }
    std::int32_t handle = 0;
    if (state == State::Armed || state == State::ArmedAndHeld) {
      // Differs from the 7 that Trigger() sends, so the data tells an old timer from a newly armed
      // one.
      const cScrValue data = IntValue(1);
      // The delay merely has to be long: tests that enter a state this way never advance the
      // clock, so this timer stays pending until it is cancelled.
      handle = engine.Host().ScheduleMessage(trap, "TurnOn", 10000, 0, &data);
    }
    const bool held = state == State::Held || state == State::ArmedAndHeld;
    // Written straight into the script's stored data, which reaches a state directly without
    // replaying the messages that lead to it.
    engine.SetDatum(trap, kClass, "m_iDeferred", Int(held ? 1 : 0));
    engine.SetDatum(trap, kClass, "m_hTimerHandle", Int(handle));
    // Comes last, so that the cancelling and scheduling done here are not counted as the script's
    // own.
    engine.ClearCalls();
    engine.ClearEffects();
    return handle;
  }

  std::int32_t Trigger(Event event) {
    switch (event) {
      case Event::TurnOnUnlocked:
      case Event::TurnOnLocked:
        return engine.Send(trap, "TurnOn", Int(7));
      case Event::NowLocked:
        return engine.Send(trap, "NowLocked");
      case Event::NowUnlocked:
        return engine.Send(trap, "NowUnlocked");
      case Event::TimerFires:
        // Delivers a timer message by hand; a timer that Enter() scheduled is not used up and can
        // still be checked as pending.
        return engine.SendTimer(trap, "TurnOn", Int(7));
    }
    // Not reached for the listed events; -1 differs from both answers the tests expect, 0 and 1.
    return -1;
  }

  const ObjectId trap = engine.CreateObject("trap");
  const ObjectId first = engine.CreateObject("first");
  const ObjectId second = engine.CreateObject("second");
};

TEST_F(TrapRandomTimerTest, TurnOnComesBackAfterTheDrawnDelayAndGoesOutWithItsData) {
  engine.SetDesignNote(trap, "min_time=500;max_time=2000");
  // Fixes the next draw at 700, inside the bounds of the note, so the timer is due at exactly 700.
  engine.QueueRandomInt(700);

  EXPECT_EQ(0, engine.Send(trap, "TurnOn", Value{std::string("abc")}, 77));

  const auto draws = engine.CallsTo("IDataSrv::DrawRandomInt");
  ASSERT_EQ(1U, draws.size());
  EXPECT_EQ((std::vector<std::int32_t>{500, 2000}), draws[0].args);
  const auto timers = engine.PendingTimers();
  ASSERT_EQ(1U, timers.size());
  EXPECT_EQ(trap, timers[0].receiver);
  EXPECT_EQ("TurnOn", timers[0].name);
  EXPECT_EQ(700, timers[0].due);
  EXPECT_FALSE(timers[0].repeating);
  EXPECT_EQ(Value{std::string("abc")}, timers[0].data);
  EXPECT_EQ(timers[0].handle, Handle());

  // One step short of the delay nothing may go out; the next step brings the clock to 700 and the
  // timer fires.
  engine.Advance(699);
  EXPECT_TRUE(SentBy(engine, trap).empty());
  engine.Advance(1);
  const auto sent = SentBy(engine, trap);
  // One firing gives two messages, one for each "ControlDevice" link.
  ASSERT_EQ(2U, sent.size());
  EXPECT_EQ((std::vector<ObjectId>{first, second}), ReceiversFrom(engine, trap, "TurnOn"));
  for (const auto& message : sent) {
    EXPECT_EQ(Value{std::string("abc")}, message.data1);
  }
  // Firing leaves the pair as it was: the spent handle still counts as armed.
  EXPECT_EQ(timers[0].handle, Handle());
  EXPECT_EQ(0, Deferred());
}

// A bound that isn't given counts as 0, the order of the two keys is free, and a minimum above the
// maximum goes to the draw unswapped, as in 9 and 3. "$low" is replaced by the quest variable,
// here -3.
TEST_F(TrapRandomTimerTest, BoundsAreTakenFromTheNoteAsWritten) {
  engine.SetQuestVar("low", -3);
  const struct {
    const char* note;  // null: no note at all
    std::vector<std::int32_t> bounds;
  } cases[] = {{nullptr, {0, 0}},
               {"max_time=5", {0, 5}},
               {"min_time=9;max_time=3", {9, 3}},
               {"min_time=40;max_time=40", {40, 40}},
               {"max_time=20;min_time=$low", {-3, 20}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note != nullptr ? c.note : "no note");
    // The case without a note has to come first, because a note stays on the trap for the cases
    // after it.
    if (c.note != nullptr) {
      engine.SetDesignNote(trap, c.note);
    }
    engine.ClearCalls();
    engine.QueueRandomInt(kDrawn);

    EXPECT_EQ(0, engine.Send(trap, "TurnOn"));

    const auto draws = engine.CallsTo("IDataSrv::DrawRandomInt");
    ASSERT_EQ(1U, draws.size());
    EXPECT_EQ(c.bounds, draws[0].args);
    const auto scheduled = engine.CallsTo("IScriptHost::ScheduleMessage");
    ASSERT_EQ(1U, scheduled.size());
    // Receiver, delay and 0 for a timer that doesn't repeat.
    EXPECT_EQ((std::vector<std::int32_t>{trap, kDrawn, 0}), scheduled[0].args);
  }
}

TEST_F(TrapRandomTimerTest, SecondTurnOnCancelsTheFirstTimer) {
  engine.QueueRandomInt(1000);
  engine.Send(trap, "TurnOn", Int(1));
  // Has to be read now, since the second start overwrites the stored handle.
  const std::int32_t firstHandle = Handle();
  engine.QueueRandomInt(300);
  engine.Send(trap, "TurnOn", Int(2));

  const auto cancels = engine.CallsTo("IScriptHost::CancelTimer");
  ASSERT_EQ(1U, cancels.size());
  EXPECT_EQ((std::vector<std::int32_t>{firstHandle}), cancels[0].args);
  // Goes well past both delays, so a first timer that was still alive would add its own two
  // messages at 1000.
  engine.Advance(5000);
  const auto sent = SentBy(engine, trap);
  ASSERT_EQ(2U, sent.size());
  for (const auto& message : sent) {
    EXPECT_EQ(Int(2), message.data1);
    // The second start was made at time 0 with a delay of 300.
    EXPECT_EQ(300, message.time);
  }
}

// Handle after the event: none, the one from before, or a freshly armed one.
enum class HandleAfter { Zero, Old, New };

// Covers all 20 pairs of state and event. Arming cancels a stored handle first; a locked start
// sets just the flag; locking turns a stored handle into the flag; unlocking arms if the flag is
// set and clears it. So Armed with NowLocked gives flag 1 and handle 0, which is Held, and Held
// with NowUnlocked gives flag 0 and a new handle, which is Armed again. An unlocked TurnOn arms
// but leaves the flag alone.
TEST_F(TrapRandomTimerTest, StateTable) {
  const struct {
    State from;
    Event event;
    std::int32_t deferred;
    HandleAfter handle;
    bool cancelsOld;
  } rows[] = {
      {State::Idle, Event::TurnOnUnlocked, 0, HandleAfter::New, false},
      {State::Idle, Event::TurnOnLocked, 1, HandleAfter::Zero, false},
      {State::Idle, Event::NowLocked, 0, HandleAfter::Zero, false},
      {State::Idle, Event::NowUnlocked, 0, HandleAfter::Zero, false},
      {State::Idle, Event::TimerFires, 0, HandleAfter::Zero, false},
      {State::Armed, Event::TurnOnUnlocked, 0, HandleAfter::New, true},
      {State::Armed, Event::TurnOnLocked, 1, HandleAfter::Old, false},
      {State::Armed, Event::NowLocked, 1, HandleAfter::Zero, true},
      {State::Armed, Event::NowUnlocked, 0, HandleAfter::Old, false},
      {State::Armed, Event::TimerFires, 0, HandleAfter::Old, false},
      {State::Held, Event::TurnOnUnlocked, 1, HandleAfter::New, false},
      {State::Held, Event::TurnOnLocked, 1, HandleAfter::Zero, false},
      {State::Held, Event::NowLocked, 1, HandleAfter::Zero, false},
      {State::Held, Event::NowUnlocked, 0, HandleAfter::New, false},
      {State::Held, Event::TimerFires, 1, HandleAfter::Zero, false},
      {State::ArmedAndHeld, Event::TurnOnUnlocked, 1, HandleAfter::New, true},
      {State::ArmedAndHeld, Event::TurnOnLocked, 1, HandleAfter::Old, false},
      {State::ArmedAndHeld, Event::NowLocked, 1, HandleAfter::Zero, true},
      {State::ArmedAndHeld, Event::NowUnlocked, 0, HandleAfter::New, true},
      {State::ArmedAndHeld, Event::TimerFires, 1, HandleAfter::Old, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(row.from) << ", event "
                                    << static_cast<int>(row.event));
    // The lock has to agree with the event before it is sent, as the script asks for the lock
    // itself when a TurnOn comes in.
    const bool locked = row.event == Event::TurnOnLocked || row.event == Event::NowLocked;
    const std::int32_t old = Enter(row.from, locked);
    // Only arming draws a delay.
    const bool arms = row.handle == HandleAfter::New;
    // Queued just for rows that use it up; a leftover number would be drawn by a later row.
    if (arms) {
      engine.QueueRandomInt(kDrawn);
    }

    EXPECT_EQ(0, Trigger(row.event));

    EXPECT_EQ(arms ? 1U : 0U, engine.CallCount("IDataSrv::DrawRandomInt"));

    EXPECT_EQ(row.deferred, Deferred());
    const auto cancels = engine.CallsTo("IScriptHost::CancelTimer");
    if (row.cancelsOld) {
      ASSERT_EQ(1U, cancels.size());
      // Compared by handle, so cancelling some other timer doesn't count.
      EXPECT_EQ((std::vector<std::int32_t>{old}), cancels[0].args);
      EXPECT_FALSE(engine.TimerPending(old));
    } else {
      EXPECT_TRUE(cancels.empty());
    }
    switch (row.handle) {
      case HandleAfter::Zero:
        EXPECT_EQ(0, Handle());
        break;
      case HandleAfter::Old:
        EXPECT_EQ(old, Handle());
        // Keeping the handle isn't enough: the timer behind it must still be running.
        EXPECT_TRUE(engine.TimerPending(old));
        break;
      case HandleAfter::New: {
        const auto timers = engine.PendingTimers();
        // Exactly one timer, so where an old one existed it has been replaced and not joined by
        // the new one.
        ASSERT_EQ(1U, timers.size());
        EXPECT_EQ(timers[0].handle, Handle());
        EXPECT_EQ("TurnOn", timers[0].name);
        EXPECT_EQ(engine.Now() + kDrawn, timers[0].due);
        // A resumed start carries 0, not the data of the start held back.
        EXPECT_EQ(Int(row.event == Event::NowUnlocked ? 0 : 7), timers[0].data);
        break;
      }
    }
    // A timer message is passed on in all four states, whatever the handle and the flag say; no
    // other event sends to the devices at once.
    const std::vector<ObjectId> relayed =
        row.event == Event::TimerFires ? std::vector<ObjectId>{first, second} : std::vector<ObjectId>{};
    EXPECT_EQ(relayed, ReceiversFrom(engine, trap, "TurnOn"));
  }
}

TEST_F(TrapRandomTimerTest, OnlyTurnOnAndTurnOffTimersGoOutUnderTheirOwnName) {
  // "turnon" shows that case is ignored, and "TurnOnce" that the whole name counts, not its
  // beginning. Names that don't match answer 1 and send nothing.
  const struct {
    const char* timerName;
    std::int32_t answer;
    std::vector<ObjectId> receivers;
  } cases[] = {{"TurnOff", 0, {first, second}}, {"turnon", 0, {first, second}}, {"Repeat", 1, {}}, {"TurnOnce", 1, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timerName);
    engine.ClearEffects();

    EXPECT_EQ(c.answer, engine.SendTimer(trap, c.timerName, Int(4)));

    EXPECT_EQ(c.receivers, ReceiversFrom(engine, trap, c.timerName));
    // Counts what the trap sent under any name, so a message that went out under a different one
    // would be noticed.
    EXPECT_EQ(c.receivers.size(), SentBy(engine, trap).size());
  }
  engine.ClearEffects();
  // A timer message without a name must be turned down like an unknown one.
  EXPECT_EQ(1, DeliverUnnamedTimer(engine, trap));
  EXPECT_TRUE(SentBy(engine, trap).empty());
}

TEST_F(TrapRandomTimerTest, LockAndUnlockHoldAndResumeThroughTheEnginesLockMessages) {
  engine.QueueRandomInt(100);
  engine.Send(trap, "TurnOn", Int(5));
  // The timer fires here, but its handle stays stored.
  engine.Advance(100);
  const std::int32_t spent = Handle();

  engine.SetLocked(trap, true);
  // The spent handle is treated like a running one: locking cancels it and sets the flag, so
  // unlocking will start the trap again although its timer had already gone off.
  EXPECT_EQ((std::vector<std::int32_t>{spent}), engine.CallsTo("IScriptHost::CancelTimer").at(0).args);
  EXPECT_EQ(0, Handle());
  EXPECT_EQ(1, Deferred());

  // A start while locked is only remembered, with its data dropped.
  engine.ClearEffects();
  EXPECT_EQ(0, engine.Send(trap, "TurnOn", Int(9)));
  // The lock wins over the new start: nothing is scheduled until the trap is unlocked.
  EXPECT_TRUE(engine.PendingTimers().empty());

  engine.QueueRandomInt(200);
  engine.SetLocked(trap, false);
  EXPECT_EQ(0, Deferred());
  engine.Advance(200);
  const auto sent = SentBy(engine, trap);
  // The messages of the first firing were cleared above, so these two come from the resumed start
  // alone.
  ASSERT_EQ(2U, sent.size());
  // Neither the 5 of the first start nor the 9 of the one made while locked comes back.
  EXPECT_EQ(Int(0), sent[0].data1);
  // Fired first at 100, then resumed with a delay of 200 counted from the unlocking.
  EXPECT_EQ(300, sent[0].time);
}

TEST_F(TrapRandomTimerTest, MissingServiceLeavesTheTimerAndFlagAsTheyWere) {
  // The "$low" is needed to bring the quest service into play; with plain numbers its absence
  // could go unnoticed.
  engine.SetDesignNote(trap, "min_time=$low;max_time=9");
  engine.SetQuestVar("low", 1);
  const struct {
    sWithdrawn missing;
    Event event;
  } cases[] = {{Without<ILockSrv>("ILockSrv"), Event::TurnOnUnlocked},
               {Without<IPropertySrv>("IPropertySrv"), Event::TurnOnUnlocked},
               {Without<IQuestSrv>("IQuestSrv"), Event::TurnOnUnlocked},
               {Without<IDataSrv>("IDataSrv"), Event::TurnOnUnlocked},
               {Without<IDataSrv>("IDataSrv"), Event::NowUnlocked},
               {Without<ILinkSrv>("ILinkSrv"), Event::TimerFires},
               {Without<ILinkToolsSrv>("ILinkToolsSrv"), Event::TimerFires}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.missing.name << ", event " << static_cast<int>(c.event));
    // Both stored values are nonzero in this state, so a handle or flag cleared too early would
    // show. Unlocked, because a locked TurnOn would never get as far as arming.
    const std::int32_t old = Enter(State::ArmedAndHeld, false);
    // Comes after Enter(), which needs a complete engine to set up the state.
    c.missing.withdraw(engine);

    EXPECT_EQ(1, Trigger(c.event));

    EXPECT_TRUE(ReportedFailure(engine, "TrapRandomTimer", trap, MissingService(c.missing.name)));
    // Fixes the order inside the script: the lock, the bounds and the draw come before the old
    // timer is cancelled, so a failure in any of them leaves the running timer alone.
    EXPECT_EQ(0U, engine.CallCount("IScriptHost::CancelTimer"));
    EXPECT_EQ(0U, engine.CallCount("IScriptHost::ScheduleMessage"));
    EXPECT_EQ(old, Handle());
    EXPECT_EQ(1, Deferred());
    EXPECT_TRUE(SentBy(engine, trap).empty());
    EXPECT_TRUE(EngineBalanced(engine));
    c.missing.restore(engine);
  }
}

TEST_F(TrapRandomTimerTest, ArmedTimerSurvivesSaveAndReload) {
  engine.QueueRandomInt(1000);
  engine.Send(trap, "TurnOn", Int(3));
  engine.Advance(400);

  engine.SaveAndReload();

  // 400 before the reload plus 599 makes 999, one short of the delay: the timer keeps its due time
  // and doesn't start over.
  engine.Advance(599);
  EXPECT_TRUE(SentBy(engine, trap).empty());
  engine.Advance(1);
  const auto sent = SentBy(engine, trap);
  ASSERT_EQ(2U, sent.size());
  EXPECT_EQ(Int(3), sent[0].data1);
  EXPECT_EQ(1000, sent[0].time);
  // The reloaded instance knows the handle it armed before.
  const std::int32_t armed = Handle();
  // Locking uses the handle from the stored data; had the reload lost it, there would be nothing
  // to cancel and no start to hold back.
  engine.SetLocked(trap, true);
  EXPECT_EQ((std::vector<std::int32_t>{armed}), engine.CallsTo("IScriptHost::CancelTimer").at(0).args);
  EXPECT_EQ(1, Deferred());
}

}  // namespace
