#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "allocator.h"
#include "check.h"
#include "effects.h"
#include "engine.h"
#include "hand_stack.h"
#include "relay_rig.h"
#include "script_host.h"
#include "services.h"
#include "suites.h"

// Relays on stacks of every size, made by the host itself. A cascade's first
// delivery is nested in nothing and never refused for stack; a nested one is
// refused when less than 256 KB, or a quarter of the stack where that is
// less, would be left above the stack's bottom, which is where the thread
// block's DeallocationStack says, also for a stack carved from a larger
// allocation.
enum { kKB = 1024, kChainStart = 1001, kChain = 3000, kLamp = 31 };

typedef struct DeepSend {
  size_t depth;  // of the engine's own frames before it hands the module the message
  int32_t object;
  int32_t answer;
} DeepSend;

static void send_deep(void* context) {
  DeepSend* send = context;
  volatile char* room = __builtin_alloca(send->depth + 1);
  room[0] = room[send->depth] = 0;
  send->answer = rig_send(send->object);
}

// Sends "TurnOn" to `object` on a stack of `size` bytes at the top of an
// allocation of `allocationSize`, the engine `depth` deep in it.
static HandStack send_on_hand_stack(size_t allocationSize, size_t size, size_t depth, int32_t object,
                                    const char* label) {
  HandStack stack = hand_stack_make(allocationSize, size);
  DeepSend send = {depth, object, -1};
  hand_stack_run(&stack, send_deep, &send);
  check_int(0, send.answer, "%s: answer", label);
  return stack;
}

typedef struct FirstRelay {
  const char* script;
  const char* flavor;
  const char* data;
  const char* note;
  const char* relayed;  // the effect that passes the message on
} FirstRelay;

static const FirstRelay kFirstRelays[] = {
    {"TrapRandomness", "ControlDevice", NULL, NULL, "DeliverMessage 30 -> 31 TurnOn int 0"},
    {"TrapRelayRepeat", "ControlDevice", NULL, "repeat=1", "SendAlongLinks 30 TurnOn ControlDevice int 0"},
    {"TolvaneValidator", "ScriptParams", "0", NULL, "DeliverMessage 5 -> 31 TurnOn int 0 (forwarded)"},
};
static const FirstRelay* const kValidator = &kFirstRelays[2];

// Posts of one relaying script passing "TurnOn" each to the next inside the
// delivery, the last to the lamp.
static void build_chain(const FirstRelay* relay, int posts) {
  for (int i = 0; i < posts; ++i) {
    const int32_t post = kChainStart + i;
    link_add(relay->flavor, post, i + 1 < posts ? post + 1 : kLamp, relay->data);
    if (relay->note != NULL) {
      property_set_text(post, "DesignNote", relay->note);
    }
    rig_add(relay->script, post);
  }
}

// On a 256 KB stack, no larger than the margin, with the engine 200 KB deep
// in it, where a nested delivery would be refused: each script still relays.
static void check_first_relays(void) {
  for (size_t i = 0; i < sizeof kFirstRelays / sizeof kFirstRelays[0]; ++i) {
    const FirstRelay* relay = &kFirstRelays[i];
    char label[96];
    snprintf(label, sizeof label, "%s with one target on a 256 KB stack", relay->script);
    engine_reset();
    link_add(relay->flavor, 30, kLamp, relay->data);
    if (relay->note != NULL) {
      property_set_text(30, "DesignNote", relay->note);
    }
    rig_add(relay->script, 30);
    HandStack stack = send_on_hand_stack(256 * kKB, 256 * kKB, 200 * kKB, 30, label);
    const char* line = "";
    check_int(0, rig_debug_lines(&line), "%s: debug lines", label);
    int relayed = 0;
    for (int e = 0; e < effects_count(); ++e) {
      relayed += strcmp(effects_line(e), relay->relayed) == 0;
    }
    check_int(1, relayed, "%s: %s", label, relay->relayed);
    hand_stack_free(&stack);
    rig_release();
    engine_check_balanced(label);
  }
}

// On a 512 KB stack the margin is 128 KB: with the engine 300 KB deep, ten
// relays still have room.
static void check_quarter_margin(void) {
  const char* label = "a chain of ten on a 512 KB stack, the engine 300 KB deep";
  engine_reset();
  build_chain(kValidator, 10);
  HandStack stack = send_on_hand_stack(512 * kKB, 512 * kKB, 300 * kKB, kChainStart, label);
  const char* line = "";
  check_int(0, rig_debug_lines(&line), "%s: debug lines", label);
  check_int(10, rig_deliveries(), "%s: deliveries", label);
  check_int(kLamp, host_last_delivered()->receiver, "%s: the last reaches the lamp", label);
  hand_stack_free(&stack);
  rig_release();
  engine_check_balanced(label);
}

// A chain of 3000 on a stack of `size` at the top of an allocation of
// `allocationSize`: refused with one line before the stack runs out, and,
// where the stack is carved from a larger allocation, nothing below the
// stack's bottom is written.
static void check_deep_chain(const FirstRelay* relay, size_t allocationSize, size_t size, const char* label) {
  engine_reset();
  build_chain(relay, kChain);
  HandStack stack = send_on_hand_stack(allocationSize, size, 0, kChainStart, label);
  const int deliveries = rig_deliveries();
  check_true(deliveries > 10 && deliveries < kChain, "%s: deliveries before the refusal (%d)", label, deliveries);
  const char* line = "";
  check_int(1, rig_debug_lines(&line), "%s: debug lines", label);
  char report[160];
  snprintf(report, sizeof report,
           "Print %s| #%d: |Relays begun by #%d nested too deeply for the stack left, not delivered: "
           "|TurnOn||||",
           relay->script, kChainStart + deliveries, kChainStart);
  check_str(report, line, "%s: the debug line", label);
  if (allocationSize > size) {
    check_true(hand_stack_below_untouched(&stack), "%s: nothing written below the stack", label);
  }
  printf(
      "note: %s: delivery %d of the chain refused, each nested one of %lu bytes of stack, the host's frames and "
      "the module's\n",
      label, deliveries + 1, rig_stack_per_delivery());
  hand_stack_free(&stack);
  rig_release();
  engine_check_balanced(label);
  check_int(0, allocator_live_blocks(), "%s: no allocator block left", label);
}

void check_stack_room(void) {
  check_first_relays();
  check_quarter_margin();
  // The game's main thread has 1 MB: how deep the scripts that deliver to the
  // next post themselves nest there (this host's SendAlongLinks only records
  // the call, so TrapRelayRepeat's chain does not go on here).
  check_deep_chain(&kFirstRelays[0], 1024 * kKB, 1024 * kKB, "a chain of 3000 TrapRandomness posts on a 1 MB stack");
  check_deep_chain(kValidator, 1024 * kKB, 1024 * kKB, "a chain of 3000 TolvaneValidators on a 1 MB stack");
  check_deep_chain(kValidator, 4096 * kKB, 256 * kKB,
                   "a chain of 3000 on a 256 KB stack carved from a 4 MB allocation");
}
