/*
 * Plays a TrapRelayRepeat script on object 40 from its first "TurnOn" to its last repeat. The
 * script keeps the repeats still due and the handle of a periodic timer as stored data, and each
 * "Repeat" timer message lowers the count until the timer is cancelled. The steps form one
 * sequence and can't be reordered.
 */
#include "engine.h"
#include "scenes.h"
#include "services.h"
#include "suites.h"

// "repeat" 3: one relay at "TurnOn", then one per "Repeat" until the count is spent.
void check_trap_relay_repeat(void) {
  engine_reset();
  property_set_text(40, "DesignNote", "repeat=3;interval=500");
  link_add("ControlDevice", 40, 41, NULL);
  Subject subject = subject_create("TrapRelayRepeat", 40);

  // The "TurnOn" relay uses up one of the three, so 2 is stored; the timer messages take it to 1
  // and then 0. The timer is periodic and would go on firing, so reaching 0 also cancels 1001 and
  // clears the handle. The second timer text is "repeat" in lower case and still counts, while
  // "TurnOn" as a timer text answers 1.
  static const Step kSteps[] = {
      {.message = "BeginScript",
       .answer = 0,
       .effects = {"WriteDatum 40 cScr_RepeatingRelay m_iRepeatCount int 0",
                   "WriteDatum 40 cScr_RepeatingRelay m_hTimerHandle int 0"}},
      {.message = "TurnOn",
       .sender = 4,
       .answer = 0,
       .effects = {"WriteDatum 40 cScr_RepeatingRelay m_iRepeatCount int 2",
                   "SendAlongLinks 40 TurnOn ControlDevice int 0",
                   "ScheduleMessage 40 Repeat 500 periodic int 0 -> 1001",
                   "WriteDatum 40 cScr_RepeatingRelay m_hTimerHandle int 1001"}},
      {.message = "Timer",
       .sender = 40,
       .data1 = {0, VALUE_INT},
       .text = "Repeat",
       .answer = 0,
       .effects = {"SendAlongLinks 40 TurnOn ControlDevice int 0",
                   "WriteDatum 40 cScr_RepeatingRelay m_iRepeatCount int 1"}},
      {.message = "Timer",
       .sender = 40,
       .data1 = {0, VALUE_INT},
       .text = "repeat",
       .answer = 0,
       .effects = {"SendAlongLinks 40 TurnOn ControlDevice int 0",
                   "WriteDatum 40 cScr_RepeatingRelay m_iRepeatCount int 0", "CancelTimer 1001",
                   "WriteDatum 40 cScr_RepeatingRelay m_hTimerHandle int 0"}},
      {.message = "Timer", .sender = 40, .data1 = {0, VALUE_INT}, .text = "TurnOn", .answer = 1},
  };
  run_steps(&subject, kSteps, sizeof kSteps / sizeof kSteps[0]);
  subject_release(&subject);
}
