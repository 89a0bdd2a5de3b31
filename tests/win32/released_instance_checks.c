#include <stdint.h>

#include "check.h"
#include "engine.h"
#include "scenes.h"
#include "script_host.h"
#include "services.h"
#include "suites.h"

// The engine drops the instance, its last reference, while the relay that
// the instance started is being delivered. The module holds a reference of
// its own for the length of HandleMessage, so the instance lives on until
// its handler is done, and goes when HandleMessage returns.
static Subject dropped;
static int32_t releaseAnswer = -1;

static void drop_subject(sScrMsg* message, cScrValue* reply) {
  (void)message;
  (void)reply;
  releaseAnswer = (int32_t)dropped.script->vtbl->Release(dropped.script);
}

void check_released_instance(void) {
  engine_reset();
  link_add("ControlDevice", 10, 20, NULL);
  dropped = subject_create("TrapRandomness", 10);
  host_on_delivery(drop_subject);
  static const Step kTurnOn = {.draw = {1, 0},
                               .message = "TurnOn",
                               .sender = 5,
                               .data1 = {9, VALUE_INT},
                               .answer = 0,
                               .effects = {"DrawRandomInt 0 0", "DeliverMessage 10 -> 20 TurnOn int 9"}};
  run_steps(&dropped, &kTurnOn, 1);
  check_int(1, releaseAnswer, "TrapRandomness dropped during its relay: the engine's Release leaves the module's own");
  dropped.script = NULL;
}
