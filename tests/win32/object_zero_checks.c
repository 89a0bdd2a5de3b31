#include <stdint.h>

#include "check.h"
#include "engine.h"
#include "scenes.h"
#include "services.h"
#include "suites.h"

// To a link query 0 means any object: where the scripts mean a real object,
// 0 is never passed on. A debug line says why nothing was done.

// No object is named "Player": nothing leaves 61 or the trap, nothing goes to object 0.
static void check_disarm_without_player(void) {
  engine_reset();
  archetype_set(106, -235);
  link_add("Contains", 61, 106, NULL);
  link_add("Contains", 100, 105, NULL);
  Subject subject = subject_create("TrapDisarmPlayer", 100);
  static const Step kSteps[] = {
      {.message = "TurnOn",
       .answer = 0,
       .effects = {"Print TrapDisarmPlayer| #100: |No object is named \"Player\", nothing done on |TurnOn||||"}},
      {.message = "TurnOff",
       .answer = 0,
       .effects = {"Print TrapDisarmPlayer| #100: |No object is named \"Player\", nothing done on |TurnOff||||"}},
  };
  run_steps(&subject, kSteps, sizeof kSteps / sizeof kSteps[0]);
  char dests[32];
  check_str("106", link_dests("Contains", 61, dests, sizeof dests), "TrapDisarmPlayer without a player: 61 holds");
  check_str("105", link_dests("Contains", 100, dests, sizeof dests), "TrapDisarmPlayer without a player: 100 holds");
  subject_release(&subject);
}

// The marking link 1 comes without its source, its destination or both: no
// link goes, and the taking still counts as done.
static void check_unlink_without_ends(int source, int dest) {
  engine_reset();
  object_name(60, "Player");
  link_add("ScriptParams", 50, 51, "Unlink");
  link_add("ControlDevice", 51, 50, NULL);
  link_add("ControlDevice", 51, 53, NULL);
  link_add("ControlDevice", 53, 50, NULL);
  link_records_without_ends(source, dest);
  Subject subject = subject_create("UnlinkOnContained", 50);
  static const Step kTaken = {
      .message = "Contained",
      .sender = 60,
      .words = {2, 60},
      .answer = 0,
      .effects = {"Print UnlinkOnContained| #50: |Marking link read without its ends, left alone: |1||||",
                  "WriteDatum 50 cScr_ContainedUnlink m_iAlreadyUnlinked int 1"}};
  run_steps(&subject, &kTaken, 1);
  char dests[32];
  check_str("50,53", link_dests("ControlDevice", 51, dests, sizeof dests),
            "UnlinkOnContained, record without source %d, dest %d: 51 links to", source, dest);
  check_str("50", link_dests("ControlDevice", 53, dests, sizeof dests),
            "UnlinkOnContained, record without source %d, dest %d: 53 links to", source, dest);
  subject_release(&subject);
}

void check_object_zero(void) {
  check_disarm_without_player();
  check_unlink_without_ends(1, 0);
  check_unlink_without_ends(0, 1);
  check_unlink_without_ends(1, 1);
}
