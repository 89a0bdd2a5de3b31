#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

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
// returns. A loop ends once the module has let its instances come back 1024
// times, with one debug line from the script whose turn it then is; on a
// thread with a small stack, the module refuses before the stack runs out,
// with a line of its own.
enum { kRevisits = 1024, kMaxSubjects = 2, kSmallStack = 1024 * 1024 };

static Subject subjects[kMaxSubjects];
static int subjectCount;
// Stack an engine's delivery takes besides the host's own frames: none at
// first; some for the small-stack check, as Wine gives every thread at least
// 1 MB whatever it asks for.
static int enginePad;
// The deliveries of the loop under way and the stack they took.
static int deliveries;
static uintptr_t firstFrame;
static uintptr_t deepestFrame;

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
    host_check_records(0);
  }
  if (frame < deepestFrame) {
    deepestFrame = frame;
  }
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

// Sends "TurnOn" to the first subject as the engine would; answers its answer.
static int32_t run_loop(void) {
  const Subject* first = &subjects[0];
  effects_clear();
  deliveries = 0;
  deepestFrame = UINTPTR_MAX;
  HostMessage message;
  message_init(&message, 5, first->object, "TurnOn", int_value(0));
  cScrValue reply = {0, VALUE_EMPTY};
  host_handling(&message.base, &reply);
  host_on_delivery(deliver_to_subjects);
  queue_draw_for(first);
  const int32_t result = first->script->vtbl->HandleMessage(first->script, &message.base, &reply, 0);
  host_on_delivery(NULL);
  host_check_records(1);
  host_handling(NULL, NULL);
  return result;
}

// The debug lines of the last run; the last one in `line`.
static int debug_lines(const char** line) {
  int prints = 0;
  for (int i = 0; i < effects_count(); ++i) {
    if (strncmp(effects_line(i), "Print ", 6) == 0) {
      ++prints;
      *line = effects_line(i);
    }
  }
  return prints;
}

static void check_loop(const char* label, const char* report) {
  check_int(0, run_loop(), "%s: answer", label);
  check_int(subjectCount + kRevisits, deliveries, "%s: deliveries, one per instance and its revisits", label);
  const char* line = "";
  check_int(1, debug_lines(&line), "%s: debug lines", label);
  check_str(report, line, "%s: the debug line", label);
  check_str(report, effects_line(effects_count() - 1), "%s: the debug line comes last", label);
  printf("note: %s: each nested delivery took %lu bytes of stack, the host's frames and the module's\n", label,
         (unsigned long)((firstFrame - deepestFrame) / (uintptr_t)(deliveries - 1)));
  engine_check_balanced(label);
  check_int(0, allocator_live_blocks(), "%s: no allocator block left", label);
}

static void add_subject(const char* name, int32_t object) { subjects[subjectCount++] = subject_create(name, object); }

static void release_subjects(void) {
  while (subjectCount > 0) {
    subject_release(&subjects[--subjectCount]);
  }
}

static DWORD WINAPI loop_on_this_thread(void* result) {
  *(int32_t*)result = run_loop();
  return 0;
}

// The self-relaying TrapRandomness on a thread with a small stack, through
// an engine whose deliveries take 3 KB of it: the guard refuses, with its own
// line, before the stack runs out or the loop's revisits do.
static void check_small_stack(void) {
  const char* label = "TrapRandomness relaying to itself on a small stack";
  int32_t result = -1;
  enginePad = 3 * 1024;
  HANDLE thread =
      CreateThread(NULL, kSmallStack, loop_on_this_thread, &result, STACK_SIZE_PARAM_IS_A_RESERVATION, NULL);
  if (thread == NULL) {
    fatal("%s: CreateThread failed (%lu)", label, (unsigned long)GetLastError());
  }
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  enginePad = 0;

  check_int(0, result, "%s: answer", label);
  check_true(deliveries > 16 && deliveries < 1 + kRevisits, "%s: deliveries before the refusal", label);
  const char* line = "";
  check_int(1, debug_lines(&line), "%s: debug lines", label);
  check_str(
      "Print TrapRandomness| #10: |Relays begun by #10 nested too deeply for the stack left, not delivered: "
      "|TurnOn||||",
      line, "%s: the debug line", label);
  printf("note: %s: %d nested deliveries of %lu bytes of stack each before the refusal\n", label, deliveries,
         (unsigned long)((firstFrame - deepestFrame) / (uintptr_t)(deliveries - 1)));
  engine_check_balanced(label);
  check_int(0, allocator_live_blocks(), "%s: no allocator block left", label);
}

void check_relay_loops(void) {
  engine_reset();
  link_add("ControlDevice", 10, 10, NULL);
  add_subject("TrapRandomness", 10);
  check_loop("TrapRandomness relaying to itself",
             "Print TrapRandomness| #10: |Relay loop begun by #10 stopped, not delivered: |TurnOn||||");
  check_small_stack();
  release_subjects();

  engine_reset();
  link_add("ScriptParams", 140, 140, "0");
  add_subject("TolvaneValidator", 140);
  check_loop("TolvaneValidator forwarding to itself",
             "Print TolvaneValidator| #140: |Relay loop begun by #140 stopped, not delivered: |TurnOn||||");
  release_subjects();

  // 140 forwards to 10, which relays back: the 1025th revisit would be 140's.
  engine_reset();
  link_add("ScriptParams", 140, 10, "0");
  link_add("ControlDevice", 10, 140, NULL);
  add_subject("TolvaneValidator", 140);
  add_subject("TrapRandomness", 10);
  check_loop("TolvaneValidator and TrapRandomness in a cycle",
             "Print TolvaneValidator| #140: |Relay loop begun by #140 stopped, not delivered: |TurnOn||||");
  release_subjects();
}
