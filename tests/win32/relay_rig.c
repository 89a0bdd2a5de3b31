/*
 * Runs chains of relaying script instances. rig_send hands "TurnOn" to one instance; each
 * DeliverMessage this leads to calls deliver_to_subjects, which passes the record to the instances
 * on its receiver. Those may relay in turn, so the hook re-enters itself and the stack deepens
 * along the chain. The counters restart with each send and are read after it.
 */
#include "relay_rig.h"

#include <stdint.h>
#include <string.h>

#include "check.h"
#include "effects.h"
#include "messages.h"
#include "scenes.h"
#include "script_host.h"
#include "services.h"

static Subject subjects[kRigMaxSubjects];
static int subjectCount;
static int enginePad;
static RigDeliveryHook beforeDelivery;
// The deliveries of the send under way and the stack they took.
static int deliveries;
static uintptr_t firstFrame;
static uintptr_t deepestFrame;

void rig_add(const char* name, int32_t object) {
  if (subjectCount == kRigMaxSubjects) {
    fatal("more than %d relaying instances", kRigMaxSubjects);
  }
  subjects[subjectCount++] = subject_create(name, object);
}

void rig_release(void) {
  while (subjectCount > 0) {
    subject_release(&subjects[--subjectCount]);
  }
}

int rig_subject_count(void) { return subjectCount; }

void rig_pad_deliveries(int bytes) { enginePad = bytes; }

void rig_before_delivery(RigDeliveryHook hook) { beforeDelivery = hook; }

// TrapRandomness draws its target before it relays: one result per message.
static void queue_draw_for(const Subject* subject) {
  if (strcmp(subject->name, "TrapRandomness") == 0) {
    random_queue(0);
  }
}

static void deliver_to_subjects(sScrMsg* message, cScrValue* reply) {
  volatile char here = 0;
  const uintptr_t frame = (uintptr_t)&here;
  if (deliveries++ == 0) {
    firstFrame = frame;
  } else if (deliveries == 3) {
    // The host checked this third record before calling the hook, so checking stops from the
    // fourth on; rig_send turns it on again.
    host_check_records(0);
  }
  if (frame < deepestFrame) {
    deepestFrame = frame;
  }
  if (beforeDelivery != NULL) {
    beforeDelivery(message);
  }
  // alloca memory lasts until this function returns, so the pad still takes up stack while the
  // HandleMessage calls below nest further deliveries.
  if (enginePad > 0) {
    volatile char* pad = __builtin_alloca(enginePad);
    pad[0] = pad[enginePad - 1] = 0;
  }
  for (int i = 0; i < subjectCount; ++i) {
    const Subject* subject = &subjects[i];
    if (subject->object == message->receiver) {
      queue_draw_for(subject);
      subject->script->vtbl->HandleMessage(subject->script, message, reply, 0);
    }
  }
}

int32_t rig_send(int32_t object) {
  const Subject* first = NULL;
  for (int i = 0; i < subjectCount && first == NULL; ++i) {
    first = subjects[i].object == object ? &subjects[i] : NULL;
  }
  if (first == NULL) {
    fatal("no relaying instance on #%ld", (long)object);
  }
  effects_clear();
  deliveries = 0;
  deepestFrame = UINTPTR_MAX;
  HostMessage message;
  message_init(&message, 5, first->object, "TurnOn", int_value(0));
  cScrValue reply = {0, VALUE_EMPTY};
  host_handling(&message.base, &reply);
  host_on_delivery(deliver_to_subjects);
  // This first message goes straight to HandleMessage and not through the hook, so its draw is
  // queued here.
  queue_draw_for(first);
  const int32_t result = first->script->vtbl->HandleMessage(first->script, &message.base, &reply, 0);
  host_on_delivery(NULL);
  host_check_records(1);
  // message and reply are locals, so the host must drop their addresses before this function
  // returns.
  host_handling(NULL, NULL);
  return result;
}

int rig_deliveries(void) { return deliveries; }

unsigned long rig_stack_per_delivery(void) {
  // Nested frames lie at lower addresses. With four deliveries, the first at 0x5000 and the
  // deepest at 0x4400, this gives 0xC00 / 3 = 1024 bytes.
  return deliveries < 2 ? 0 : (unsigned long)((firstFrame - deepestFrame) / (uintptr_t)(deliveries - 1));
}

int rig_debug_lines(const char** line) {
  int prints = 0;
  for (int i = 0; i < effects_count(); ++i) {
    if (strncmp(effects_line(i), "Print ", 6) == 0) {
      ++prints;
      *line = effects_line(i);
    }
  }
  return prints;
}
