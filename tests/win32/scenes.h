// Scenes: a script instance built through the class table, messages handed to
// it, and after each message the checks of its answer, of everything it made
// the engine do, and of the references and blocks it gave back.
#ifndef TOLVANE_HOST_SCENES_H
#define TOLVANE_HOST_SCENES_H

#include <stddef.h>
#include <stdint.h>

#include "messages.h"
#include "module_api.h"

enum { kMaxEffects = 10 };

// A result for IDataSrv::DrawRandomInt, queued right before the message.
typedef struct Draw {
  int queued;
  int32_t result;
} Draw;

// A result for IDataSrv::DrawRandomReal, queued right before the message.
typedef struct RealDraw {
  int queued;
  float result;
} RealDraw;

typedef struct Step {
  Draw draw;
  RealDraw roll;
  const char* message;
  int32_t sender;
  int32_t time;  // the record's time stamp when nonzero, else the engine's usual one
  cScrValue data1;
  const char* text;  // "Timer": timerName
  int32_t words[2];  // "Sim": starting; "Contained": event and container
  cScrValue reply;   // what the receiver answers if the module forwards the record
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

// Besides the answer and the effects: the record comes back as it was handed
// over, and the reply stays empty unless a forward's receiver answered into it.
void deliver(const Subject* subject, HostMessage* message, int32_t answer, const char* const* effects);
void run_steps(const Subject* subject, const Step* steps, size_t count);
// The step's message alone, for a check that compares the effects itself.
void deliver_unchecked(const Subject* subject, const Step* step);

#endif
