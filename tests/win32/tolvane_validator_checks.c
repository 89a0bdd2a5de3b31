/*
 * Drives one TolvaneValidator script on object 140 through a fixed run of messages, listing the
 * answer and effects expected of each. "Validate" with an int stores that number in
 * m_iValidateParam, and a later "TurnOn" or "TurnOff" goes to the target whose link data equals
 * it. The order of the steps therefore matters, since a forward depends on the last number stored.
 */
#include "engine.h"
#include "scenes.h"
#include "services.h"
#include "suites.h"

// Validator 140 selects among its "ScriptParams" targets by their data; two
// links say "3" and the later one wins; "03" is no number it ever writes.
void check_tolvane_validator(void) {
  engine_reset();
  link_add("ScriptParams", 140, 141, "0");
  link_add("ScriptParams", 140, 142, "3");
  link_add("ScriptParams", 140, 143, "-5");
  link_add("ScriptParams", 140, 144, "03");
  link_add("ScriptParams", 140, 145, "3");
  link_add("ControlDevice", 140, 146, NULL);
  Subject subject = subject_create("TolvaneValidator", 140);

  // The stored number picks the target: 0 gives 141, 3 gives 145, -5 gives 143, and 4 matches no
  // link, so the last "TurnOn" has no effects and answers 1. Forwards keep the incoming sender, 5
  // or 8, instead of 140.
  static const Step kSteps[] = {
      {.message = "BeginScript", .answer = 0, .effects = {"WriteDatum 140 cScr_Validator m_iValidateParam int 0"}},
      {.message = "TurnOn",
       .sender = 5,
       .data1 = {7, VALUE_INT},
       .reply = {1, VALUE_INT},
       .answer = 0,
       .effects = {"DeliverMessage 5 -> 141 TurnOn int 7 (forwarded)"}},
      // A float 3.0 selects nothing.
      {.message = "Validate", .sender = 6, .data1 = {0x40400000u, VALUE_FLOAT}, .answer = 0},
      {.message = "Validate",
       .sender = 6,
       .data1 = {3, VALUE_INT},
       .answer = 0,
       .effects = {"WriteDatum 140 cScr_Validator m_iValidateParam int 3"}},
      {.message = "TurnOff",
       .sender = 8,
       .data1 = {9, VALUE_INT},
       .reply = {0, VALUE_INT},
       .answer = 0,
       .effects = {"DeliverMessage 8 -> 145 TurnOff int 9 (forwarded)"}},
      {.message = "Validate",
       .sender = 6,
       .data1 = {(uint32_t)-5, VALUE_INT},
       .answer = 0,
       .effects = {"WriteDatum 140 cScr_Validator m_iValidateParam int -5"}},
      {.message = "TurnOn", .sender = 5, .answer = 0, .effects = {"DeliverMessage 5 -> 143 TurnOn empty (forwarded)"}},
      {.message = "Validate",
       .sender = 6,
       .data1 = {4, VALUE_INT},
       .answer = 0,
       .effects = {"WriteDatum 140 cScr_Validator m_iValidateParam int 4"}},
      {.message = "TurnOn", .sender = 5, .answer = 1},
  };
  run_steps(&subject, kSteps, sizeof kSteps / sizeof kSteps[0]);
  subject_release(&subject);
}
