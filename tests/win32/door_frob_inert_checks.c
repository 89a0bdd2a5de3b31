#include "engine.h"
#include "scenes.h"
#include "services.h"
#include "suites.h"

enum { kFrobInert = -100 };

// Door 70 marks 71 and 72 (72 already inert); 73's data only begins with the word.
void check_door_frob_inert(void) {
  engine_reset();
  object_name(kFrobInert, "FrobInert");
  metaproperty_give(72, kFrobInert);
  link_add("ScriptParams", 70, 71, "FrobInert");
  link_add("ScriptParams", 70, 72, "frobinert");
  link_add("ScriptParams", 70, 73, "FrobInertX");
  Subject subject = subject_create("DoorFrobInert", 70);

  door_set_state(70, 0);
  static const Step kClosedAtStart = {
      .message = "Sim",
      .words = {1},
      .answer = 0,
      .effects = {"WriteDatum 70 cScr_DoorFrobInert m_iDoorIsDead int 0", "AttachMetaproperty 71 FrobInert"}};
  run_steps(&subject, &kClosedAtStart, 1);

  door_set_state(70, 3);
  static const Step kOpenAtStart[] = {
      {.message = "Sim",
       .words = {1},
       .answer = 0,
       .effects = {"DetachMetaproperty 71 FrobInert", "DetachMetaproperty 72 FrobInert"}},
      {.message = "Sim", .words = {0}, .answer = 0},
  };
  run_steps(&subject, kOpenAtStart, sizeof kOpenAtStart / sizeof kOpenAtStart[0]);

  subject_release(&subject);
}
