#include <setjmp.h>
#include <stdint.h>
#include <stdio.h>

#include "check.h"
#include "engine.h"
#include "relay_rig.h"
#include "script_host.h"
#include "services.h"
#include "suites.h"

// An engine that recovers from a fault by unwinding through the module with
// the C runtime's longjmp runs none of the module's destructors, and leaves
// its cascade looking under way. The unwind passes the record that the
// cascade's first delivery keeps on the exception chain, whose handler ends
// the cascade: a later "TurnOn" from deeper in the stack, of the same engine
// time, begins a cascade of its own and reports its own loop.
//
// Under Wine on qemu-i386, code that runs after an unwind has called a
// handler may see another thread's thread block, so this runs in a process
// of its own, and nothing else after it.
enum { kRevisits = 1024, kStart = 20, kLoop = 10 };

static jmp_buf escape;

static void unwind_at_the_loop(const sScrMsg* message) {
  if (message->receiver == kLoop) {
    longjmp(escape, 1);
  }
}

static void send_deeper(int32_t object, int32_t* answer) {
  volatile char* room = __builtin_alloca(8 * 1024);
  room[0] = 0;
  *answer = rig_send(object);
}

void check_abandoned_cascade(void) {
  const char* label = "a loop after an unwind through a cascade";
  engine_reset();
  link_add("ControlDevice", kStart, kLoop, NULL);
  link_add("ControlDevice", kLoop, kLoop, NULL);
  rig_add("TrapRandomness", kStart);
  rig_add("TrapRandomness", kLoop);

  rig_before_delivery(unwind_at_the_loop);
  if (setjmp(escape) == 0) {
    rig_send(kStart);
    fatal("%s: the engine's delivery did not unwind", label);
  }
  // What the engine's own recovery restores.
  rig_before_delivery(NULL);
  host_on_delivery(NULL);
  host_check_records(1);
  host_handling(NULL, NULL);

  int32_t answer = -1;
  send_deeper(kLoop, &answer);
  check_int(0, answer, "%s: answer", label);
  check_int(1 + kRevisits, rig_deliveries(), "%s: deliveries, the first and the revisits", label);
  const char* line = "";
  check_int(1, rig_debug_lines(&line), "%s: debug lines", label);
  check_str("Print TrapRandomness| #10: |Relay loop begun by #10 stopped, not delivered: |TurnOn||||", line,
            "%s: the debug line", label);
  // The unwound instances keep the references their skipped frames held,
  // and the process ends here.
}
