#include "engine.h"
#include "scenes.h"
#include "services.h"
#include "suites.h"

enum { kFrobInert = -100 };

// Door 70 marks 71 and 72 (72 already inert); 73's data only begins with the word.
static void check_sim(const Subject* subject) {
  door_set_state(70, 0);
  static const Step kClosedAtStart = {
      .message = "Sim",
      .words = {1},
      .answer = 0,
      .effects = {"WriteDatum 70 cScr_DoorFrobInert m_iDoorIsDead int 0", "AttachMetaproperty 71 FrobInert"}};
  run_steps(subject, &kClosedAtStart, 1);

  door_set_state(70, 3);
  static const Step kOpenAtStart[] = {
      {.message = "Sim",
       .words = {1},
       .answer = 0,
       .effects = {"DetachMetaproperty 71 FrobInert", "DetachMetaproperty 72 FrobInert"}},
      {.message = "Sim", .words = {0}, .answer = 0},
  };
  run_steps(subject, kOpenAtStart, sizeof kOpenAtStart / sizeof kOpenAtStart[0]);
}

// The door moves, is slain without being breakable (it stays alive), then is
// destroyed: from then on "DoorClose" makes nothing inert, though the door is closed.
static void check_moves_and_death(const Subject* subject) {
  static const Step kSteps[] = {
      {.message = "DoorClose",
       .answer = 0,
       .effects = {"AttachMetaproperty 71 FrobInert", "AttachMetaproperty 72 FrobInert"}},
      {.message = "DoorOpening",
       .answer = 0,
       .effects = {"DetachMetaproperty 71 FrobInert", "DetachMetaproperty 72 FrobInert"}},
      {.message = "Slain", .answer = 1},
      {.message = "DoorClose",
       .answer = 0,
       .effects = {"AttachMetaproperty 71 FrobInert", "AttachMetaproperty 72 FrobInert"}},
      {.message = "Destroy",
       .answer = 0,
       .effects = {"DetachMetaproperty 71 FrobInert", "DetachMetaproperty 72 FrobInert",
                   "WriteDatum 70 cScr_DoorFrobInert m_iDoorIsDead int 1"}},
      {.message = "DoorClose", .answer = 0},
  };
  run_steps(subject, kSteps, sizeof kSteps / sizeof kSteps[0]);

  // A dead door releases its marked objects at a simulation start, even when closed.
  door_set_state(70, 0);
  metaproperty_give(71, kFrobInert);
  static const Step kDeadAtStart = {
      .message = "Sim", .words = {1}, .answer = 0, .effects = {"DetachMetaproperty 71 FrobInert"}};
  run_steps(subject, &kDeadAtStart, 1);
}

static void check_frob_inert_door(void) {
  engine_reset();
  object_name(kFrobInert, "FrobInert");
  metaproperty_give(72, kFrobInert);
  link_add("ScriptParams", 70, 71, "FrobInert");
  link_add("ScriptParams", 70, 72, "frobinert");
  link_add("ScriptParams", 70, 73, "FrobInertX");
  Subject subject = subject_create("DoorFrobInert", 70);
  check_sim(&subject);
  check_moves_and_death(&subject);
  subject_release(&subject);
}

// Door 80 is breakable as its quest variable says: absent or 0 keeps it
// alive, 1 makes "Slain" kill it, after which "DoorClose" leaves 81 as it is.
static void check_breakable_by_quest(void) {
  engine_reset();
  object_name(kFrobInert, "FrobInert");
  link_add("ScriptParams", 80, 81, "FrobInert");
  property_set_text(80, "DesignNote", "breakable=$door_broken");
  Subject subject = subject_create("DoorFrobInert", 80);

  static const Step kAlive = {.message = "Slain", .answer = 1};
  run_steps(&subject, &kAlive, 1);
  quest_set("door_broken", 0);
  run_steps(&subject, &kAlive, 1);

  quest_set("door_broken", 1);
  static const Step kBroken[] = {
      {.message = "Slain", .answer = 0, .effects = {"WriteDatum 80 cScr_DoorFrobInert m_iDoorIsDead int 1"}},
      {.message = "DoorClose", .answer = 0},
  };
  run_steps(&subject, kBroken, sizeof kBroken / sizeof kBroken[0]);
  subject_release(&subject);
}

void check_door_frob_inert(void) {
  check_frob_inert_door();
  check_breakable_by_quest();
}
