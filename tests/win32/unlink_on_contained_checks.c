#include "engine.h"
#include "scenes.h"
#include "services.h"
#include "suites.h"

// Object 50 marks 51 and 52 with "Unlink" (any letter case); the links from
// them back to 50 go, with the marks. A longer data text is no mark, and links
// from 50 to a marked object other than the mark, or to third objects, stay.
void check_unlink_on_contained(void) {
  engine_reset();
  object_name(60, "Player");
  link_add("ScriptParams", 50, 51, "Unlink");
  link_add("ScriptParams", 50, 52, "unlink");
  link_add("ScriptParams", 50, 53, "Unlinked");
  link_add("ControlDevice", 51, 50, NULL);
  link_add("ScriptParams", 51, 50, NULL);
  link_add("ControlDevice", 52, 50, NULL);
  link_add("ControlDevice", 50, 51, NULL);
  link_add("ControlDevice", 51, 53, NULL);
  Subject subject = subject_create("UnlinkOnContained", 50);

  static const Step kSteps[] = {
      {.message = "BeginScript",
       .answer = 0,
       .effects = {"WriteDatum 50 cScr_ContainedUnlink m_iAlreadyUnlinked int 0"}},
      {.message = "Contained", .sender = 61, .words = {2, 61}, .answer = 1},
      {.message = "Contained", .sender = 60, .words = {1, 60}, .answer = 1},
      {.message = "Contained",
       .sender = 60,
       .words = {2, 60},
       .answer = 0,
       .effects = {"DestroyLink 51 -> 50 ControlDevice", "DestroyLink 51 -> 50 ScriptParams",
                   "DestroyLink 50 -> 51 ScriptParams", "DestroyLink 52 -> 50 ControlDevice",
                   "DestroyLink 50 -> 52 ScriptParams", "WriteDatum 50 cScr_ContainedUnlink m_iAlreadyUnlinked int 1"}},
      {.message = "Contained", .sender = 60, .words = {2, 60}, .answer = 0},
  };
  run_steps(&subject, kSteps, sizeof kSteps / sizeof kSteps[0]);
  subject_release(&subject);
}
