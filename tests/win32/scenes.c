/*
 * Runs steps against one script instance and judges what comes back. run_steps turns each Step
 * into a HostMessage, queues the random results and the forward's answer it calls for, and passes
 * it to deliver, which clears the effect log, calls HandleMessage and compares. scenes_use_module
 * must run first, because subject_create finds its factory through the shared module pointer.
 */
#include "scenes.h"

#include <stdio.h>
#include <string.h>

#include "allocator.h"
#include "check.h"
#include "effects.h"
#include "engine.h"
#include "script_host.h"
#include "services.h"

static IScriptModule* module;

void scenes_use_module(IScriptModule* scriptModule) { module = scriptModule; }

const sScrClassEntry* class_row(const char* name) {
  // NextClassEntry is given no row, so the module holds the position and each lookup starts over
  // with FirstClassEntry. The name must match exactly, case included.
  for (const sScrClassEntry* row = module->vtbl->FirstClassEntry(module, NULL); row != NULL;
       row = module->vtbl->NextClassEntry(module, NULL)) {
    if (strcmp(row->className, name) == 0) {
      return row;
    }
  }
  return NULL;
}

Subject subject_create(const char* name, int32_t object) {
  const sScrClassEntry* row = class_row(name);
  if (row == NULL) {
    fatal("no class-table row for %s", name);
  }
  IScript* script = row->factory(row->className, object);
  if (script == NULL) {
    fatal("the factory of %s answered null", name);
  }
  return (Subject){script, name, object};
}

void subject_release(Subject* subject) {
  check_int(0, (int32_t)subject->script->vtbl->Release(subject->script), "%s #%ld: the engine's Release", subject->name,
            (long)subject->object);
  // The instance is gone after the last Release, so the pointer is cleared rather than left
  // dangling.
  subject->script = NULL;
}

static void check_effects(const char* label, const char* const* expected) {
  int count = 0;
  // A list of ten effects fills the array and has no null at its end, so the bound is tested
  // before the entry is read.
  while (count < kMaxEffects && expected[count] != NULL) {
    ++count;
  }
  // Comparing the counts first keeps the loop below within both lists; it stops at the first line
  // that differs.
  int same = count == effects_count();
  for (int i = 0; same && i < count; ++i) {
    same = strcmp(expected[i], effects_line(i)) == 0;
  }
  char detail[2048] = "";
  if (!same) {
    size_t used = (size_t)snprintf(detail, sizeof detail, "\n  expected:");
    for (int i = 0; i < count && used < sizeof detail; ++i) {
      used += (size_t)snprintf(detail + used, sizeof detail - used, "\n    %s", expected[i]);
    }
    used += (size_t)snprintf(detail + used, sizeof detail - used, "\n  actual:");
    for (int i = 0; i < effects_count() && used < sizeof detail; ++i) {
      used += (size_t)snprintf(detail + used, sizeof detail - used, "\n    %s", effects_line(i));
    }
  }
  check_true(same, "%s: effects (%d)%s", label, count, detail);
}

void deliver(const Subject* subject, HostMessage* message, int32_t answer, const char* const* effects) {
  char label[160];
  const char* name = message->base.messageName;
  // Scripts tell their timers apart by name, so the label carries it.
  if (_stricmp(name, "Timer") == 0) {
    snprintf(label, sizeof label, "%s #%ld Timer(%s)", subject->name, (long)subject->object, message->timer.timerName);
  } else {
    snprintf(label, sizeof label, "%s #%ld %s", subject->name, (long)subject->object, name);
  }
  const int blocks = allocator_live_blocks();
  effects_clear();
  const HostMessage handed = *message;
  cScrValue reply = {0, VALUE_EMPTY};
  // This must come before HandleMessage: the host recognises a forward by the address of this
  // record and of this reply.
  host_handling(&message->base, &reply);
  const int32_t result = subject->script->vtbl->HandleMessage(subject->script, &message->base, &reply, 0);
  // Copied before the next call, which empties the host's answer again.
  const cScrValue answered = *host_answered();
  host_handling(NULL, NULL);
  check_int(answer, result, "%s: answer", label);
  check_effects(label, effects);
  check_true(memcmp(&handed, message, sizeof handed) == 0, "%s: the record comes back as it was handed over", label);
  check_true(reply.type == answered.type && reply.value == answered.value,
             "%s: the reply holds what a forward's receiver answered, else stays empty", label);
  engine_check_balanced(label);
  check_int(blocks, allocator_live_blocks(), "%s: allocator blocks balanced", label);
}

static void build(HostMessage* message, const Subject* subject, const Step* step) {
  message_init(message, step->sender, subject->object, step->message, step->data1);
  if (step->time != 0) {
    message->base.time = step->time;
  }
  // What words means depends on the message: {1} on a "Sim" step sets starting to 1, while
  // "Contained" takes event and container from the pair.
  if (_stricmp(step->message, "Timer") == 0) {
    message->timer.timerName = step->text;
  } else if (_stricmp(step->message, "Sim") == 0) {
    message->sim.starting = step->words[0];
  } else if (_stricmp(step->message, "Contained") == 0) {
    message->contained.event = step->words[0];
    message->contained.container = step->words[1];
  }
}

// The step's record, with its draws and its forward's answer queued.
static void prepare(HostMessage* message, const Subject* subject, const Step* step) {
  build(message, subject, step);
  // The flag tells a queued 0 from no draw at all: {1, 0} queues the result 0, an omitted draw
  // queues nothing.
  if (step->draw.queued) {
    random_queue(step->draw.result);
  }
  if (step->roll.queued) {
    random_queue_real(step->roll.result);
  }
  // Set for every step, so an answer from an earlier step cannot carry over.
  host_answer_forwards(step->reply);
}

void run_steps(const Subject* subject, const Step* steps, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    HostMessage message;
    prepare(&message, subject, &steps[i]);
    deliver(subject, &message, steps[i].answer, steps[i].effects);
  }
}

// The effect log is not cleared here, so it still holds whatever was logged before;
// HandleMessage's answer and the reply are dropped.
void deliver_unchecked(const Subject* subject, const Step* step) {
  HostMessage message;
  prepare(&message, subject, step);
  cScrValue reply = {0, VALUE_EMPTY};
  host_handling(&message.base, &reply);
  subject->script->vtbl->HandleMessage(subject->script, &message.base, &reply, 0);
  host_handling(NULL, NULL);
}
