// Script instances that relay to one another through an engine that delivers
// at once: each record the module delivers reaches the instances on its
// receiver before DeliverMessage returns.
#ifndef TOLVANE_HOST_RELAY_RIG_H
#define TOLVANE_HOST_RELAY_RIG_H

#include <stdint.h>

#include "records.h"

// A chain of three thousand, its lamp and a spare.
enum { kRigMaxSubjects = 3002 };

// Builds an instance of the script `name` on `object`.
void rig_add(const char* name, int32_t object);
// Releases every instance, as the engine does.
void rig_release(void);
int rig_subject_count(void);

// Stack each of the engine's deliveries takes besides the host's own frames.
void rig_pad_deliveries(int bytes);
// Runs with each record the module delivers, before the instances get it.
typedef void (*RigDeliveryHook)(const sScrMsg* message);
void rig_before_delivery(RigDeliveryHook hook);

// Hands "TurnOn" to the instance on `object` as the engine would; answers its
// answer.
int32_t rig_send(int32_t object);
// The deliveries the last send led to, and the stack each nested one took,
// the host's frames and the module's.
int rig_deliveries(void);
unsigned long rig_stack_per_delivery(void);
// The debug lines of the last send; the last one in `line`.
int rig_debug_lines(const char** line);

#endif
