/*
 * Pairs each script name with the factory for the C++ class behind it, in the rows that
 * cScriptModule hands to the engine one at a time.
 */
#include "module/class_table.h"

#include "scripts/blood_sword.h"
#include "scripts/door_frob_inert.h"
#include "scripts/tolvane_objective.h"
#include "scripts/tolvane_validator.h"
#include "scripts/trap_disarm_player.h"
#include "scripts/trap_random_timer.h"
#include "scripts/trap_randomness.h"
#include "scripts/trap_relay_repeat.h"
#include "scripts/trap_render_flash.h"
#include "scripts/unlink_on_contained.h"

namespace {
constexpr const char kModuleName[] = "tolvane";
}

// The extern declaration in the included header lets other files link to this const array. Row and
// class names may differ: "TrapRelayRepeat" makes a cScr_RepeatingRelay.
const sScrClassEntry g_ClassTable[] = {
    {kModuleName, "TrapRandomness", "", &ScriptFactoryFor<cScr_Randomness>},
    {kModuleName, "TrapRandomTimer", "", &ScriptFactoryFor<cScr_RandomTimer>},
    {kModuleName, "TrapRelayRepeat", "", &ScriptFactoryFor<cScr_RepeatingRelay>},
    {kModuleName, "UnlinkOnContained", "", &ScriptFactoryFor<cScr_ContainedUnlink>},
    {kModuleName, "DoorFrobInert", "", &ScriptFactoryFor<cScr_DoorFrobInert>},
    {kModuleName, "TrapDisarmPlayer", "", &ScriptFactoryFor<cScr_DisarmPlayer>},
    {kModuleName, "TolvaneObjective", "", &ScriptFactoryFor<cScr_TolvaneObjective>},
    {kModuleName, "TrapRenderFlash", "", &ScriptFactoryFor<cScr_RenderFlash>},
    {kModuleName, "BloodSword", "", &ScriptFactoryFor<cScr_BloodSword>},
    {kModuleName, "TolvaneValidator", "", &ScriptFactoryFor<cScr_Validator>},
};

// Taken from the array itself, so it follows when rows change: ten rows give 10, last index 9.
const std::uint32_t g_ClassCount = sizeof g_ClassTable / sizeof g_ClassTable[0];
