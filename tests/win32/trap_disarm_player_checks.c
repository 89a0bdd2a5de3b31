#include "check.h"
#include "engine.h"
#include "iids.h"
#include "scenes.h"
#include "script_host.h"
#include "services.h"
#include "suites.h"

enum { kPlayer = 60, kTrap = 100 };

static void check_contents(int32_t container, const char* expected, const char* when) {
  char dests[96];
  check_str(expected, link_dests("Contains", container, dests, sizeof dests), "TrapDisarmPlayer %s: %ld holds", when,
            (long)container);
}

// The player carries 101 (of -235), 102 (of none of the five), 103 (of -2546
// two levels up) and 104 (of -59 and, above it, -140: moved once); 105 sat in
// the trap before, and 61's 106 is not the player's.
static void build_world(void) {
  engine_reset();
  object_name(kPlayer, "Player");
  archetype_set(101, -235);
  archetype_set(102, -7);
  archetype_set(103, -900);
  archetype_set(-900, -2546);
  archetype_set(104, -59);
  archetype_set(-59, -140);
  archetype_set(105, -8);
  archetype_set(106, -235);
  for (int32_t item = 101; item <= 104; ++item) {
    link_add("Contains", kPlayer, item, NULL);
  }
  link_add("Contains", kTrap, 105, NULL);
  link_add("Contains", 61, 106, NULL);
}

void check_trap_disarm_player(void) {
  build_world();
  Subject subject = subject_create("TrapDisarmPlayer", kTrap);

  static const Step kTurnOn[] = {
      {.message = "TurnOn",
       .answer = 0,
       .effects = {"TakeOut 101 0", "PutInto 101 100 0 1", "TakeOut 103 0", "PutInto 103 100 0 1", "TakeOut 104 0",
                   "PutInto 104 100 0 1"}},
      // Nothing of the five is left with the player.
      {.message = "TurnOn", .answer = 0},
  };
  run_steps(&subject, kTurnOn, sizeof kTurnOn / sizeof kTurnOn[0]);
  check_contents(kPlayer, "102", "after TurnOn");
  check_contents(kTrap, "105,101,103,104", "after TurnOn");
  check_contents(61, "106", "after TurnOn");

  static const Step kTurnOff = {.message = "TurnOff", .answer = 0, .effects = {"TransferContents 100 60 1"}};
  run_steps(&subject, &kTurnOff, 1);
  check_contents(kPlayer, "102,105,101,103,104", "after TurnOff");
  check_contents(kTrap, "none", "after TurnOff");

  // The failure leaves the walk from inside the visitor; the walk still gives back its cursor and services.
  host_withdraw(&IID_ContainSrv);
  static const Step kNoContain = {
      .message = "TurnOn",
      .answer = 1,
      .effects = {"Print TrapDisarmPlayer| #100: |Exception caught: \n|interface not available (IContainSrv)||||"}};
  run_steps(&subject, &kNoContain, 1);
  subject_release(&subject);
}
