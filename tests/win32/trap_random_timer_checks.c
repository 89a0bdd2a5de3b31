#include "engine.h"
#include "scenes.h"
#include "services.h"
#include "suites.h"

void check_trap_random_timer(void) {
  engine_reset();
  property_set_text(30, "DesignNote", "min_time=500;max_time=2000");
  link_add("ControlDevice", 30, 31, NULL);
  link_add("ControlDevice", 30, 32, NULL);
  Subject subject = subject_create("TrapRandomTimer", 30);

  static const Step kSteps[] = {
      {.message = "BeginScript",
       .answer = 0,
       .effects = {"WriteDatum 30 cScr_RandomTimer m_iDeferred int 0",
                   "WriteDatum 30 cScr_RandomTimer m_hTimerHandle int 0"}},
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
  run_steps(&subject, kSteps, sizeof kSteps / sizeof kSteps[0]);
  subject_release(&subject);
}
