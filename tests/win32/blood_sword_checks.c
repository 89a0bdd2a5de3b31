#include "engine.h"
#include "scenes.h"
#include "services.h"
#include "suites.h"

#define ON "SetParticlesActive 131 1", "SetParticlesActive 132 1"
#define OFF "SetParticlesActive 131 0", "SetParticlesActive 132 0"
#define LOOP "StartTaggedSound 130 \"Event ActiveLoop\" 130 0 0 0"
#define ACTIVATE "StartTaggedSound 130 \"Event Activate\" 130 0 0 0"
#define STOP "StopSounds 130 \"\" 0"

// Groups 131 and 132 hang on weapon 130, group 133 on another weapon.
static void check_in_and_out_of_inventory(const Subject* subject) {
  static const Step kSteps[] = {
      {.message = "BeginScript", .answer = 0, .effects = {"WriteDatum 130 cScr_BloodSword m_iInInventory int 0"}},
      {.message = "PhysMadePhysical", .time = 500, .answer = 1},
      {.message = "Contained", .words = {2, 61}, .answer = 1},
      {.message = "Contained",
       .words = {2, 60},
       .answer = 0,
       .effects = {"WriteDatum 130 cScr_BloodSword m_iInInventory int 1"}},
      // Not used from the inventory: the loop plays and is stopped, without a flash.
      {.message = "PhysMadePhysical", .time = 1000, .answer = 0, .effects = {ON, LOOP}},
      {.message = "PhysMadeNonPhysical", .time = 2000, .answer = 0, .effects = {OFF, STOP}},
      // Used: the one-shot sound; a phase of 119 gives no flash and keeps the use for the next.
      {.message = "FrobInvBegin", .answer = 0},
      {.message = "PhysMadePhysical", .time = 3000, .answer = 0, .effects = {ON, ACTIVATE}},
      {.message = "PhysMadeNonPhysical", .time = 3119, .answer = 0, .effects = {OFF}},
      {.message = "PhysMadePhysical", .time = 4000, .answer = 0, .effects = {ON, ACTIVATE}},
      {.message = "PhysMadeNonPhysical", .time = 4120, .answer = 0, .effects = {OFF, "FlashFromObject 130"}},
      // The flash used it up.
      {.message = "PhysMadePhysical", .time = 5000, .answer = 0, .effects = {ON, LOOP}},
      {.message = "FrobInvBegin", .answer = 0},
      {.message = "InvDeSelect", .answer = 0},
      {.message = "PhysMadeNonPhysical", .time = 5200, .answer = 0, .effects = {OFF, STOP}},
  };
  run_steps(subject, kSteps, sizeof kSteps / sizeof kSteps[0]);
}

// "noflash" holds the flash back and leaves the use standing for a later phase.
static void check_noflash(const Subject* subject) {
  property_set_text(130, "DesignNote", "noflash=1");
  static const Step kHeld[] = {
      {.message = "FrobInvBegin", .answer = 0},
      {.message = "PhysMadePhysical", .time = 6000, .answer = 0, .effects = {ON, ACTIVATE}},
      {.message = "PhysMadeNonPhysical", .time = 6500, .answer = 0, .effects = {OFF}},
  };
  run_steps(subject, kHeld, sizeof kHeld / sizeof kHeld[0]);

  property_set_text(130, "DesignNote", "noflash=0");
  static const Step kAllowed[] = {
      {.message = "PhysMadePhysical", .time = 7000, .answer = 0, .effects = {ON, ACTIVATE}},
      {.message = "PhysMadeNonPhysical", .time = 7200, .answer = 0, .effects = {OFF, "FlashFromObject 130"}},
      // Taken out of the inventory: quiet again.
      {.message = "Contained",
       .words = {3, 60},
       .answer = 0,
       .effects = {"WriteDatum 130 cScr_BloodSword m_iInInventory int 0"}},
      {.message = "PhysMadeNonPhysical", .time = 8000, .answer = 1},
  };
  run_steps(subject, kAllowed, sizeof kAllowed / sizeof kAllowed[0]);
}

void check_blood_sword(void) {
  engine_reset();
  object_name(60, "Player");
  link_add("ParticleAttachement", 131, 130, NULL);
  link_add("ParticleAttachement", 132, 130, NULL);
  link_add("ParticleAttachement", 133, 139, NULL);
  Subject subject = subject_create("BloodSword", 130);
  check_in_and_out_of_inventory(&subject);
  check_noflash(&subject);
  subject_release(&subject);
}
