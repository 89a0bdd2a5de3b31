#include <stdint.h>

#include "allocator.h"
#include "datum_store.h"
#include "engine.h"
#include "scenes.h"
#include "script_host.h"
#include "services.h"
#include "suites.h"

// A text or vector where the module reads a note or a number: the block the
// engine handed out goes back (each message checks the allocator), and it
// never reads as a number.

// A note that is a vector is no note: "repeat" reads 0 and nothing is relayed.
static void check_vector_note(void) {
  engine_reset();
  property_set_vector(40, "DesignNote", 1.0f, 2.0f, 3.0f);
  link_add("ControlDevice", 40, 41, NULL);
  Subject subject = subject_create("TrapRelayRepeat", 40);
  static const Step kTurnOn = {.message = "TurnOn", .sender = 4, .answer = 0};
  run_steps(&subject, &kTurnOn, 1);
  subject_release(&subject);
}

#define SMALL "WriteDatum 110 cScr_TolvaneObjective m_hSmallTimerHandle int "

// A "Locked" text or vector is no lock: the objective rolls and locks itself.
static void check_foreign_lock(void) {
  engine_reset();
  property_set_text(110, "Locked", "yes");
  Subject subject = subject_create("TolvaneObjective", 110);
  static const Step kTextLock = {
      .roll = {1, 0.9f},
      .message = "TurnOn",
      .sender = 5,
      .answer = 0,
      .effects = {"DrawRandomReal", "ScheduleMessage 110 ItsComingToMe 30000 periodic int 0 -> 1001", SMALL "1001",
                  "WriteProperty 110 Locked int 1"}};
  run_steps(&subject, &kTextLock, 1);

  property_set_vector(110, "Locked", 1.0f, 0.0f, 0.0f);
  static const Step kVectorLock = {.roll = {1, 0.9f},
                                   .message = "TurnOn",
                                   .sender = 5,
                                   .answer = 0,
                                   .effects = {"DrawRandomReal", "CancelTimer 1001",
                                               "ScheduleMessage 110 ItsComingToMe 30000 periodic int 0 -> 1002",
                                               SMALL "1002", "WriteProperty 110 Locked int 1"}};
  run_steps(&subject, &kVectorLock, 1);
  subject_release(&subject);
}

// A save from elsewhere holds a text as the "already unlinked" flag: it reads
// 0, so the first taking by the player still unlinks.
static void check_foreign_datum(void) {
  engine_reset();
  object_name(60, "Player");
  link_add("ScriptParams", 50, 51, "Unlink");
  link_add("ControlDevice", 51, 50, NULL);
  store_put_text(50, "cScr_ContainedUnlink", "m_iAlreadyUnlinked", "done");
  Subject subject = subject_create("UnlinkOnContained", 50);
  static const Step kTaken = {.message = "Contained",
                              .sender = 60,
                              .words = {2, 60},
                              .answer = 0,
                              .effects = {"DestroyLink 51 -> 50 ControlDevice", "DestroyLink 50 -> 51 ScriptParams",
                                          "WriteDatum 50 cScr_ContainedUnlink m_iAlreadyUnlinked int 1"}};
  run_steps(&subject, &kTaken, 1);
  subject_release(&subject);
}

static void reply_with_text(sScrMsg* message, cScrValue* reply) {
  (void)message;
  *reply = (cScrValue){(uint32_t)(uintptr_t)allocator_copy_text("done"), VALUE_STRING};
}

// The target of a relay answers with a text into the relay's own reply.
static void check_text_reply(void) {
  engine_reset();
  link_add("ControlDevice", 10, 20, NULL);
  host_on_delivery(reply_with_text);
  Subject subject = subject_create("TrapRandomness", 10);
  static const Step kTurnOn = {.draw = {1, 0},
                               .message = "TurnOn",
                               .sender = 5,
                               .data1 = {9, VALUE_INT},
                               .answer = 0,
                               .effects = {"DrawRandomInt 0 0", "DeliverMessage 10 -> 20 TurnOn int 9"}};
  run_steps(&subject, &kTurnOn, 1);
  subject_release(&subject);
}

void check_engine_out_values(void) {
  check_vector_note();
  check_foreign_lock();
  check_foreign_datum();
  check_text_reply();
}
