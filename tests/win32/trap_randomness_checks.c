#include <stdint.h>

#include "allocator.h"
#include "check.h"
#include "engine.h"
#include "scenes.h"
#include "script_host.h"
#include "services.h"
#include "suites.h"

// Three "ControlDevice" targets; the cursor yields 20, 21, 22 and the script
// lists them in reverse, so draw 0 picks 22 and draw 2 picks 20.
void check_trap_randomness(void) {
  engine_reset();
  link_add("ControlDevice", 10, 20, NULL);
  link_add("ControlDevice", 10, 21, NULL);
  link_add("ControlDevice", 10, 22, NULL);
  link_add("ScriptParams", 10, 23, "x");
  link_add("ControlDevice", 11, 24, NULL);
  Subject subject = subject_create("TrapRandomness", 10);

  // A string travels as the incoming value itself, not as a copy.
  char* text = allocator_copy_text("abc");
  Step turnOn = {.draw = {1, 0},
                 .message = "TurnOn",
                 .sender = 5,
                 .data1 = {(uint32_t)(uintptr_t)text, VALUE_STRING},
                 .answer = 0,
                 .effects = {"DrawRandomInt 0 2", "DeliverMessage 10 -> 22 TurnOn string \"abc\""}};
  run_steps(&subject, &turnOn, 1);
  const sScrMsg* relayed = host_last_delivered();
  check_ptr(turnOn.message, relayed->messageName, "TrapRandomness: the relay carries the incoming name pointer");
  check_ptr(text, (const void*)(uintptr_t)relayed->data1.value, "TrapRandomness: the relay shares the string");
  allocator_free(text);

  static const Step kTurnOff = {.draw = {1, 2},
                                .message = "TurnOff",
                                .sender = 5,
                                .data1 = {9, VALUE_INT},
                                .answer = 0,
                                .effects = {"DrawRandomInt 0 2", "DeliverMessage 10 -> 20 TurnOff int 9"}};
  run_steps(&subject, &kTurnOff, 1);

  // Locked: nothing is walked, drawn or sent.
  property_set_int(10, "Locked", 1);
  static const Step kLocked = {.message = "TurnOn", .sender = 5, .data1 = {9, VALUE_INT}, .answer = 1};
  run_steps(&subject, &kLocked, 1);

  subject_release(&subject);
}
