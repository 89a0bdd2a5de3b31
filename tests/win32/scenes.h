// Scenes: a script instance built through the class table, messages handed to
// it, and after each message the checks of its answer, of everything it made
// the engine do, and of the references and blocks it gave back.
#ifndef TOLVANE_HOST_SCENES_H
#define TOLVANE_HOST_SCENES_H

#include <stddef.h>
#include <stdint.h>

#include "messages.h"
#include "module_api.h"

enum { kMaxEffects = 8 };

// A result for IDataSrv::DrawRandomInt, queued right before the message.
typedef struct Draw {
  int queued;
  int32_t result;
} Draw;

typedef struct Step {
  Draw draw;
  const char* message;
  int32_t sender;
  cScrValue data1;
  const char* text;  // "Timer": timerName
  int32_t words[2];  // "Sim": starting; "Contained": event and container
  int32_t answer;
  const char* effects[kMaxEffects];  // in order; the list ends at the first null
} Step;

typedef struct Subject {
  IScript* script;
  const char* name;
  int32_t object;
} Subject;

void scenes_use_module(IScriptModule* module);
const sScrClassEntry* class_row(const char* name);

// Builds the instance with its row's factory; ends the run if there is none.
Subject subject_create(const char* name, int32_t object);
// The engine's last Release, which must answer 0.
void subject_release(Subject* subject);

void deliver(const Subject* subject, HostMessage* message, int32_t answer, const char* const* effects);
void run_steps(const Subject* subject, const Step* steps, size_t count);

#endif
