#include <stdint.h>
#include <string.h>

#include "allocator.h"
#include "check.h"
#include "effects.h"
#include "engine.h"
#include "scenes.h"
#include "script_host.h"
#include "services.h"
#include "suites.h"

// Relay loops through an engine that delivers at once: each record the
// module delivers reaches the subject on its receiver before DeliverMessage
// returns. The loop must end after 64 nested deliveries with one debug line
// from the script whose delivery would go deeper.
enum { kNestedDeliveries = 64, kMaxSubjects = 2 };

static Subject subjects[kMaxSubjects];
static int subjectCount;

// TrapRandomness draws its target before it relays: one result per message.
static void queue_draw_for(const Subject* subject) {
  if (strcmp(subject->name, "TrapRandomness") == 0) {
    random_queue(0);
  }
}

static void deliver_to_subjects(sScrMsg* message, cScrValue* reply) {
  for (int i = 0; i < subjectCount; ++i) {
    const Subject* subject = &subjects[i];
    if (subject->object == message->receiver) {
      queue_draw_for(subject);
      subject->script->vtbl->HandleMessage(subject->script, message, reply, 0);
    }
  }
}

static void check_loop(const char* label, const char* report) {
  const Subject* first = &subjects[0];
  effects_clear();
  HostMessage message;
  message_init(&message, 5, first->object, "TurnOn", int_value(0));
  cScrValue reply = {0, VALUE_EMPTY};
  host_handling(&message.base, &reply);
  host_on_delivery(deliver_to_subjects);
  queue_draw_for(first);
  const int32_t result = first->script->vtbl->HandleMessage(first->script, &message.base, &reply, 0);
  host_on_delivery(NULL);
  host_handling(NULL, NULL);

  check_int(0, result, "%s: answer", label);
  int deliveries = 0;
  int prints = 0;
  for (int i = 0; i < effects_count(); ++i) {
    deliveries += strncmp(effects_line(i), "DeliverMessage ", 15) == 0;
    prints += strncmp(effects_line(i), "Print ", 6) == 0;
  }
  check_int(kNestedDeliveries, deliveries, "%s: nested deliveries", label);
  check_int(1, prints, "%s: debug lines", label);
  check_str(report, effects_line(effects_count() - 1), "%s: the debug line comes last", label);
  engine_check_balanced(label);
  check_int(0, allocator_live_blocks(), "%s: no allocator block left", label);
}

static void add_subject(const char* name, int32_t object) { subjects[subjectCount++] = subject_create(name, object); }

static void release_subjects(void) {
  while (subjectCount > 0) {
    subject_release(&subjects[--subjectCount]);
  }
}

void check_relay_loops(void) {
  engine_reset();
  link_add("ControlDevice", 10, 10, NULL);
  add_subject("TrapRandomness", 10);
  check_loop("TrapRandomness relaying to itself",
             "Print TrapRandomness| #10: |Relays nested too deeply, not delivered: |TurnOn||||");
  release_subjects();

  engine_reset();
  link_add("ScriptParams", 140, 140, "0");
  add_subject("TolvaneValidator", 140);
  check_loop("TolvaneValidator forwarding to itself",
             "Print TolvaneValidator| #140: |Relays nested too deeply, not delivered: |TurnOn||||");
  release_subjects();

  // 140 forwards to 10, which relays back: the 65th delivery would be 140's.
  engine_reset();
  link_add("ScriptParams", 140, 10, "0");
  link_add("ControlDevice", 10, 140, NULL);
  add_subject("TolvaneValidator", 140);
  add_subject("TrapRandomness", 10);
  check_loop("TolvaneValidator and TrapRandomness in a cycle",
             "Print TolvaneValidator| #140: |Relays nested too deeply, not delivered: |TurnOn||||");
  release_subjects();
}
