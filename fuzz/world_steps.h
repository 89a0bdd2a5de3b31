// The steps of a message sequence, each read from the input and done on the
// fuzz world: messages of every name the scripts take and others with every
// kind of data, clock advances, locks, doors, containment, notes, quest
// variables, links, scripts, withdrawn and restored services, failing
// allocations, queued random results, engine answers and save/reload.
//
// A step is an opcode byte followed by its arguments, one byte each (tables
// and objects are chosen counting from '0'):
//   m to from name kind value extra   a message; extra: timer name, "Sim"
//                                      start, "Contained" event and query
//   a amount        advance the clock   l object on     lock or unlock
//   d door action   open, close, ...    p item holder   put into
//   t item          take out            x from to       move all contents
//   n object note   set a design note   q var value     set a quest variable
//   k flavor from to data  make a link  u which         destroy a link
//   A object script attach a script (any but TrapRandomTimer, which only the
//                   alarm has, with notes of its own: see world_steps.cpp)
//   M object on     FrobInert on or off
//   w service after withdraw a service after `after` more answers
//   r service       restore it          f nth           fail an allocation
//   i value         queue a random int  e value         queue a random real
//   c mode          cursor answers      s               save and reload
// Any other byte is no step and is passed over.
#pragma once

#include <cstddef>

#include "fuzz/fuzz_world.h"
#include "fuzz/input_bytes.h"

// Timers that keep relaying make a long advance slow, not wrong, and so does
// a relay loop until the module's limits stop it. A sequence may make this
// many engine calls (Engine::CallsMade, never cleared during it): it stops
// after the step that passes them, and an advance stops part way once it
// has. Twice as many made a rich corpus run at two thirds of the speed.
constexpr std::size_t kCallsPerSequence = 5000;

struct StepDone {
  const char* name;           // what was done, for reports
  bool worldStopped = false;  // the clock is stuck or the sequence used its calls
};

StepDone RunStep(FuzzWorld& world, InputBytes& input);
