/*
 * Checks that TrapRenderFlash borrows the "RenderFlash" link of the player's archetype for the
 * length of one "TurnOn" and leaves the archetype as it found it. One check follows the full swap,
 * with and without a flash to put back. The other goes through cases where the script must stop
 * early, and makes sure the archetype's link is still the very same one. Every scene starts from
 * engine_reset, so the two checks don't depend on each other.
 */
#include "check.h"
#include "engine.h"
#include "iids.h"
#include "scenes.h"
#include "script_host.h"
#include "services.h"
#include "suites.h"

enum { kPlayer = 60, kArchetype = -300, kOwnFlash = 122 };

static void check_archetype_flash(const char* expected, const char* when) {
  char dests[64];
  check_str(expected, link_dests("RenderFlash", kArchetype, dests, sizeof dests),
            "TrapRenderFlash %s: the archetype's flash", when);
}

// Trap 120 flashes 121 with sound 125 over the archetype's own flash 122,
// which comes back on a new link; trap 126, without a sound, flashes 127 for
// an archetype that had none, and none is left.
static void check_flashes(void) {
  engine_reset();
  object_name(kPlayer, "Player");
  archetype_set(kPlayer, kArchetype);
  link_add("RenderFlash", 120, 121, NULL);
  link_add("SoundDescription", 120, 125, NULL);
  // The link's id is kept to tell a recreated link from an untouched one, as both lead to 122.
  const int32_t own = link_add("RenderFlash", kArchetype, kOwnFlash, NULL);
  link_add("RenderFlash", 126, 127, NULL);

  Subject trap = subject_create("TrapRenderFlash", 120);
  // The order is the point here: the archetype must point to 121 before the camera attaches to the
  // player and returns, since the flash recorded with those two calls is the one linked at that
  // moment. Only then is 121 unlinked and 122 linked again.
  static const Step kOverOwnFlash = {
      .message = "TurnOn",
      .answer = 0,
      .effects = {"DestroyLink -300 -> 122 RenderFlash", "CreateLink -300 -> 121 RenderFlash",
                  "StartSchemaSound 60 125 0", "AttachToObject 60 (flash 121)", "ReturnToObject 60 (flash 121)",
                  "DestroyLink -300 -> 121 RenderFlash", "CreateLink -300 -> 122 RenderFlash"}};
  run_steps(&trap, &kOverOwnFlash, 1);
  check_archetype_flash("122", "over its own flash");
  const int32_t restored = link_find("RenderFlash", kArchetype, kOwnFlash);
  check_true(restored != 0 && restored != own, "TrapRenderFlash: the archetype's flash is on a new link");
  subject_release(&trap);

  // Takes away the flash that the first trap put back, so that trap 126 meets an archetype without
  // one. Otherwise its effects would also have to destroy and recreate the link to 122.
  link_remove(restored);
  Subject silent = subject_create("TrapRenderFlash", 126);
  static const Step kNoOwnFlash = {.message = "TurnOn",
                                   .answer = 0,
                                   .effects = {"CreateLink -300 -> 127 RenderFlash", "AttachToObject 60 (flash 127)",
                                               "ReturnToObject 60 (flash 127)", "DestroyLink -300 -> 127 RenderFlash"}};
  run_steps(&silent, &kNoOwnFlash, 1);
  check_archetype_flash("none", "without a flash of its own");
  subject_release(&silent);
}

typedef struct Missing {
  const char* what;
  const InterfaceId* iid;  // withdrawn, or null
  int32_t archetype;       // the player's
  const char* print;       // the report, if the service is missing
} Missing;

// Without a player's archetype nothing is touched. A missing service is
// found out before the archetype's link is touched, so the link stays as it was.
static void check_nothing_touched(void) {
  // In the first case the player's archetype is 0, the value for none, so the script answers 0 and
  // has no effects. The other three withdraw one service each and expect answer 1 with a printed
  // report naming it.
  static const Missing kCases[] = {
      {"no archetype", NULL, 0, NULL},
      {"no ITraitManager", &IID_TraitManager, kArchetype,
       "Print TrapRenderFlash| #120: |Exception caught: \n|interface not available (ITraitManager)||||"},
      {"no ISoundScrSrv", &IID_SoundScrSrv, kArchetype,
       "Print TrapRenderFlash| #120: |Exception caught: \n|interface not available (ISoundScrSrv)||||"},
      {"no ICameraSrv", &IID_CameraSrv, kArchetype,
       "Print TrapRenderFlash| #120: |Exception caught: \n|interface not available (ICameraSrv)||||"},
  };
  for (size_t i = 0; i < sizeof kCases / sizeof kCases[0]; ++i) {
    // Needed for each case, so that a service withdrawn for one case is not still absent in the
    // next.
    engine_reset();
    object_name(kPlayer, "Player");
    archetype_set(kPlayer, kCases[i].archetype);
    // Trap 120 has no "SoundDescription" link here, yet the case without ISoundScrSrv must still
    // fail: the service is asked for whether or not there is a sound to play.
    link_add("RenderFlash", 120, 121, NULL);
    const int32_t own = link_add("RenderFlash", kArchetype, kOwnFlash, NULL);
    if (kCases[i].iid != NULL) {
      host_withdraw(kCases[i].iid);
    }
    Subject subject = subject_create("TrapRenderFlash", 120);
    // A non-null print does double duty: it makes the expected answer 1 and is the single expected
    // effect. A null one gives answer 0 and an empty effect list.
    const Step step = {.message = "TurnOn", .answer = kCases[i].print != NULL, .effects = {kCases[i].print}};
    run_steps(&subject, &step, 1);
    // A destination of 0 matches any target. Comparing ids instead of targets also catches a link
    // that was destroyed and then recreated to 122.
    check_int(own, link_find("RenderFlash", kArchetype, 0), "TrapRenderFlash, %s: the archetype keeps its link",
              kCases[i].what);
    subject_release(&subject);
  }
}

void check_trap_render_flash(void) {
  check_flashes();
  check_nothing_touched();
}
