#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "allocator.h"
#include "check.h"
#include "effects.h"
#include "engine.h"
#include "relay_rig.h"
#include "services.h"
#include "suites.h"

// Relay loops through an engine that delivers at once: each record the
// module delivers reaches the subject on its receiver before DeliverMessage
// returns. A loop ends once the module has let its instances come back, each
// while its own delivery was still under way, 1024 times, with one debug line
// from the script whose turn it then is; on a
// thread with a small stack, the module refuses before the stack runs out,
// with a line of its own.
enum { kRevisits = 1024, kSmallStack = 1024 * 1024 };

static void check_loop(const char* label, int32_t first, const char* report) {
  check_int(0, rig_send(first), "%s: answer", label);
  check_int(rig_subject_count() + kRevisits, rig_deliveries(), "%s: deliveries, one per instance and its revisits",
            label);
  const char* line = "";
  check_int(1, rig_debug_lines(&line), "%s: debug lines", label);
  check_str(report, line, "%s: the debug line", label);
  check_str(report, effects_line(effects_count() - 1), "%s: the debug line comes last", label);
  printf("note: %s: each nested delivery took %lu bytes of stack, the host's frames and the module's\n", label,
         rig_stack_per_delivery());
  engine_check_balanced(label);
  check_int(0, allocator_live_blocks(), "%s: no allocator block left", label);
}

static DWORD WINAPI loop_on_this_thread(void* result) {
  *(int32_t*)result = rig_send(10);
  return 0;
}

// The self-relaying TrapRandomness on a thread with a small stack, through
// an engine whose deliveries take 3 KB of it: the guard refuses, with its own
// line, before the stack runs out or the loop's revisits do.
static void check_small_stack(void) {
  const char* label = "TrapRandomness relaying to itself on a small stack";
  int32_t result = -1;
  rig_pad_deliveries(3 * 1024);
  HANDLE thread =
      CreateThread(NULL, kSmallStack, loop_on_this_thread, &result, STACK_SIZE_PARAM_IS_A_RESERVATION, NULL);
  if (thread == NULL) {
    fatal("%s: CreateThread failed (%lu)", label, (unsigned long)GetLastError());
  }
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  rig_pad_deliveries(0);

  check_int(0, result, "%s: answer", label);
  const int deliveries = rig_deliveries();
  check_true(deliveries > 16 && deliveries < 1 + kRevisits, "%s: deliveries before the refusal", label);
  const char* line = "";
  check_int(1, rig_debug_lines(&line), "%s: debug lines", label);
  check_str(
      "Print TrapRandomness| #10: |Relays begun by #10 nested too deeply for the stack left, not delivered: "
      "|TurnOn||||",
      line, "%s: the debug line", label);
  printf("note: %s: %d nested deliveries of %lu bytes of stack each before the refusal\n", label, deliveries,
         rig_stack_per_delivery());
  engine_check_balanced(label);
  check_int(0, allocator_live_blocks(), "%s: no allocator block left", label);
}

void check_relay_loops(void) {
  engine_reset();
  link_add("ControlDevice", 10, 10, NULL);
  rig_add("TrapRandomness", 10);
  check_loop("TrapRandomness relaying to itself", 10,
             "Print TrapRandomness| #10: |Relay loop begun by #10 stopped, not delivered: |TurnOn||||");
  check_small_stack();
  rig_release();

  engine_reset();
  link_add("ScriptParams", 140, 140, "0");
  rig_add("TolvaneValidator", 140);
  check_loop("TolvaneValidator forwarding to itself", 140,
             "Print TolvaneValidator| #140: |Relay loop begun by #140 stopped, not delivered: |TurnOn||||");
  rig_release();

  // 140 forwards to 10, which relays back: the 1025th revisit would be 140's.
  engine_reset();
  link_add("ScriptParams", 140, 10, "0");
  link_add("ControlDevice", 10, 140, NULL);
  rig_add("TolvaneValidator", 140);
  rig_add("TrapRandomness", 10);
  check_loop("TolvaneValidator and TrapRandomness in a cycle", 140,
             "Print TolvaneValidator| #140: |Relay loop begun by #140 stopped, not delivered: |TurnOn||||");
  rig_release();
}
