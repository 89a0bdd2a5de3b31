/*
 * Plays messages to TrapRandomTimer scripts and lists the effects expected of them: a "TurnOn"
 * draws a delay between the bounds in the object's design note and schedules a one-shot timer,
 * which later sends "TurnOn" along the "ControlDevice" links. Object 30 covers restarting, firing
 * and locking with fixed bounds; object 33 takes its lower bound from a quest variable. The steps
 * for object 30 run on one subject and carry the timer handle and the deferred flag from one group
 * to the next.
 */
#include "engine.h"
#include "iids.h"
#include "scenes.h"
#include "script_host.h"
#include "services.h"
#include "suites.h"

static void check_start_and_fire(const Subject* subject) {
  // The drawn number becomes the delay and the incoming data travels with the timer: draw 1234
  // with data 77 gives timer 1001, then draw 600 with data 78 gives timer 1002. The "Timer" step
  // that fires "TurnOn" writes no handle, so 1002 stays stored afterwards. A timer text of
  // "Repeat" is not this script's and answers 1.
  static const Step kSteps[] = {
      {.message = "BeginScript",
       .answer = 0,
       .effects = {"WriteDatum 30 cScr_RandomTimer m_iDeferred int 0",
                   "WriteDatum 30 cScr_RandomTimer m_hTimerHandle int 0"}},
      // No timer ever scheduled: nothing to cancel or hold.
      {.message = "NowLocked", .answer = 0},
      {.draw = {1, 1234},
       .message = "TurnOn",
       .sender = 3,
       .data1 = {77, VALUE_INT},
       .answer = 0,
       .effects = {"DrawRandomInt 500 2000", "ScheduleMessage 30 TurnOn 1234 once int 77 -> 1001",
                   "WriteDatum 30 cScr_RandomTimer m_hTimerHandle int 1001"}},
      // A second start replaces the pending timer.
      {.draw = {1, 600},
       .message = "TurnOn",
       .sender = 3,
       .data1 = {78, VALUE_INT},
       .answer = 0,
       .effects = {"DrawRandomInt 500 2000", "CancelTimer 1001", "ScheduleMessage 30 TurnOn 600 once int 78 -> 1002",
                   "WriteDatum 30 cScr_RandomTimer m_hTimerHandle int 1002"}},
      {.message = "Timer",
       .sender = 30,
       .data1 = {78, VALUE_INT},
       .text = "TurnOn",
       .answer = 0,
       .effects = {"SendAlongLinks 30 TurnOn ControlDevice int 78"}},
      {.message = "Timer", .sender = 30, .data1 = {0, VALUE_INT}, .text = "Repeat", .answer = 1},
  };
  run_steps(subject, kSteps, sizeof kSteps / sizeof kSteps[0]);
}

// Timer 1002 is still held. A locked start is only remembered; locking stops
// the timer; unlocking arms a plain "TurnOn" with 0, not the held-back data.
static void check_lock(const Subject* subject) {
  property_set_int(30, "Locked", 1);
  // The locked "TurnOn" neither draws nor schedules. "NowLocked" writes the deferred flag again
  // because it cancels a held timer, whereas the same message in the first group, with no handle
  // stored, had no effects.
  static const Step kLocked[] = {
      {.message = "TurnOn",
       .sender = 3,
       .data1 = {79, VALUE_INT},
       .answer = 0,
       .effects = {"WriteDatum 30 cScr_RandomTimer m_iDeferred int 1"}},
      {.message = "NowLocked",
       .answer = 0,
       .effects = {"CancelTimer 1002", "WriteDatum 30 cScr_RandomTimer m_hTimerHandle int 0",
                   "WriteDatum 30 cScr_RandomTimer m_iDeferred int 1"}},
  };
  run_steps(subject, kLocked, sizeof kLocked / sizeof kLocked[0]);

  // The property has to be cleared before "NowUnlocked" is played, as the start it triggers is
  // expected to go through.
  property_set_int(30, "Locked", 0);
  // The first "NowUnlocked" finds the deferred flag at 1, arms timer 1003 and writes the flag back
  // to 0. With nothing deferred any more, the second has no effects.
  static const Step kUnlocked[] = {
      {.draw = {1, 900},
       .message = "NowUnlocked",
       .answer = 0,
       .effects = {"DrawRandomInt 500 2000", "ScheduleMessage 30 TurnOn 900 once int 0 -> 1003",
                   "WriteDatum 30 cScr_RandomTimer m_hTimerHandle int 1003",
                   "WriteDatum 30 cScr_RandomTimer m_iDeferred int 0"}},
      {.message = "NowUnlocked", .answer = 0},
  };
  run_steps(subject, kUnlocked, sizeof kUnlocked / sizeof kUnlocked[0]);
}

static void check_timer_on_object_30(void) {
  engine_reset();
  property_set_text(30, "DesignNote", "min_time=500;max_time=2000");
  link_add("ControlDevice", 30, 31, NULL);
  link_add("ControlDevice", 30, 32, NULL);
  // A note without '$' values is read without IQuestSrv.
  host_withdraw(&IID_QuestSrv);
  Subject subject = subject_create("TrapRandomTimer", 30);
  // Must run before check_lock, which expects to cancel timer 1002 left over from here.
  check_start_and_fire(&subject);
  check_lock(&subject);
  subject_release(&subject);
}

// The lower bound comes from quest variable "lo"; without IQuestSrv the note
// cannot be read, and the start fails before any draw.
static void check_bound_from_quest(void) {
  // The check for object 30 withdrew IQuestSrv, and the first start below needs it to read "$lo".
  engine_reset();
  property_set_text(33, "DesignNote", "min_time=$lo;max_time=2000");
  quest_set("lo", 250);
  Subject subject = subject_create("TrapRandomTimer", 33);

  static const Step kStart = {.draw = {1, 1500},
                              .message = "TurnOn",
                              .sender = 3,
                              .data1 = {5, VALUE_INT},
                              .answer = 0,
                              .effects = {"DrawRandomInt 250 2000", "ScheduleMessage 33 TurnOn 1500 once int 5 -> 1001",
                                          "WriteDatum 33 cScr_RandomTimer m_hTimerHandle int 1001"}};
  run_steps(&subject, &kStart, 1);

  // Withdrawn only after a successful start on the same subject: the second "TurnOn" still fails,
  // so the note is read again at each start. Timer 1001 is held at that point, yet no cancel is
  // expected, because the failure comes first.
  host_withdraw(&IID_QuestSrv);
  static const Step kNoQuest = {
      .message = "TurnOn",
      .sender = 3,
      .data1 = {5, VALUE_INT},
      .answer = 1,
      .effects = {"Print TrapRandomTimer| #33: |Exception caught: \n|interface not available (IQuestSrv)||||"}};
  run_steps(&subject, &kNoQuest, 1);
  subject_release(&subject);
}

void check_trap_random_timer(void) {
  check_timer_on_object_30();
  check_bound_from_quest();
}
