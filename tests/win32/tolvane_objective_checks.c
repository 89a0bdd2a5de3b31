#include <stdio.h>

#include "check.h"
#include "engine.h"
#include "scenes.h"
#include "services.h"
#include "suites.h"

#define CHANCE "WriteDatum 110 cScr_TolvaneObjective m_iTriggerChance int "
#define SMALL "WriteDatum 110 cScr_TolvaneObjective m_hSmallTimerHandle int "
#define BIG "WriteDatum 110 cScr_TolvaneObjective m_hBigTimerHandle int "
#define RELAY "SendAlongLinks 110 TurnOn ControlDevice int 0"

static const Step kSimStart = {.message = "Sim",
                               .words = {1},
                               .answer = 0,
                               .effects = {CHANCE "24", SMALL "0", BIG "0",
                                           "ScheduleMessage 110 EnoughAlready 2100000 once int 0 -> 1001", BIG "1001"}};

// The chance of the n-th repeated roll: 26, 28, ... up to the thirteenth's 50,
// then one more each time up to the twenty-ninth's 66, where it stays.
static int32_t repeated_chance(int roll) { return roll <= 13 ? 24 + 2 * roll : (roll <= 29 ? 37 + roll : 66); }

// Every repeated roll fails until the chance has stopped rising; then one succeeds.
static void check_repeated_rolls(const Subject* subject) {
  enum { kRolls = 31 };
  char raised[64];
  for (int roll = 1; roll <= kRolls; ++roll) {
    const int32_t chance = repeated_chance(roll);
    snprintf(raised, sizeof raised, CHANCE "%ld", (long)chance);
    const int rises = chance != repeated_chance(roll - 1);
    Step step = {.roll = {1, 0.99f},
                 .message = "Timer",
                 .sender = 110,
                 .data1 = {1, VALUE_INT},
                 .text = "ItsComingToMe",
                 .answer = 1};
    step.effects[0] = rises ? raised : "DrawRandomReal";
    step.effects[1] = rises ? "DrawRandomReal" : NULL;
    run_steps(subject, &step, 1);
  }
  static const Step kTriggered = {.roll = {1, 0.65f},
                                  .message = "Timer",
                                  .sender = 110,
                                  .data1 = {1, VALUE_INT},
                                  .text = "itscomingtome",
                                  .answer = 0,
                                  .effects = {"DrawRandomReal", "CancelTimer 1002", SMALL "0", RELAY}};
  run_steps(subject, &kTriggered, 1);
}

// The 35 minutes pass: the object locks itself and rolls from 24 percent.
static void check_enough_already(void) {
  engine_reset();
  link_add("ControlDevice", 110, 111, NULL);
  Subject subject = subject_create("TolvaneObjective", 110);
  const Step kSteps[] = {
      {.message = "Sim", .words = {0}, .answer = 0},
      kSimStart,
      // Already pending: not scheduled again.
      {.message = "Sim", .words = {1}, .answer = 0},
      {.roll = {1, 0.3f},
       .message = "Timer",
       .sender = 110,
       .data1 = {0, VALUE_INT},
       .text = "enoughALREADY",
       .answer = 1,
       .effects = {BIG "0", "WriteProperty 110 Locked int 1", "DrawRandomReal",
                   "ScheduleMessage 110 ItsComingToMe 30000 periodic int 1 -> 1002", SMALL "1002"}},
  };
  run_steps(&subject, kSteps, sizeof kSteps / sizeof kSteps[0]);
  check_repeated_rolls(&subject);

  static const Step kLockedOrForeign[] = {
      {.message = "TurnOn", .sender = 5, .answer = 1},
      {.message = "Timer", .sender = 110, .data1 = {0, VALUE_INT}, .text = "Repeat", .answer = 1},
  };
  run_steps(&subject, kLockedOrForeign, sizeof kLockedOrForeign / sizeof kLockedOrForeign[0]);
  subject_release(&subject);
}

// TurnOn before the 35 minutes: the pending timer goes, the roll is made at
// once. An object unlocked by other means and turned on again stops the
// repeating roll it had before starting a new one.
static void check_turn_on(void) {
  engine_reset();
  link_add("ControlDevice", 110, 111, NULL);
  Subject subject = subject_create("TolvaneObjective", 110);
  run_steps(&subject, &kSimStart, 1);

  static const Step kFirst = {.roll = {1, 0.9f},
                              .message = "TurnOn",
                              .sender = 5,
                              .answer = 0,
                              .effects = {"CancelTimer 1001", BIG "0", "DrawRandomReal",
                                          "ScheduleMessage 110 ItsComingToMe 30000 periodic int 0 -> 1002",
                                          SMALL "1002", "WriteProperty 110 Locked int 1"}};
  run_steps(&subject, &kFirst, 1);

  property_set_int(110, "Locked", 0);
  static const Step kAgain = {.roll = {1, 0.9f},
                              .message = "TurnOn",
                              .sender = 5,
                              .answer = 0,
                              .effects = {"DrawRandomReal", "CancelTimer 1002",
                                          "ScheduleMessage 110 ItsComingToMe 30000 periodic int 0 -> 1003",
                                          SMALL "1003", "WriteProperty 110 Locked int 1"}};
  run_steps(&subject, &kAgain, 1);

  // With the big timer gone a new start arms it again, and when it fires the
  // object is locked even though the roll succeeds.
  property_set_int(110, "Locked", 0);
  static const Step kTriggered[] = {
      {.roll = {1, 0.1f},
       .message = "TurnOn",
       .sender = 5,
       .answer = 0,
       .effects = {"DrawRandomReal", RELAY, "WriteProperty 110 Locked int 1"}},
      {.message = "Sim",
       .words = {1},
       .answer = 0,
       .effects = {"ScheduleMessage 110 EnoughAlready 2100000 once int 0 -> 1004", BIG "1004"}},
      {.roll = {1, 0.1f},
       .message = "Timer",
       .sender = 110,
       .data1 = {0, VALUE_INT},
       .text = "EnoughAlready",
       .answer = 0,
       .effects = {BIG "0", "WriteProperty 110 Locked int 1", "DrawRandomReal", RELAY}},
  };
  run_steps(&subject, kTriggered, sizeof kTriggered / sizeof kTriggered[0]);
  subject_release(&subject);
}

void check_tolvane_objective(void) {
  check_enough_already();
  check_turn_on();
}
