/*
 * Holds two constant tables about the scripts, one of runs and one of stored variables. A run is a
 * captureless function that builds links, objects and design notes around the object it is given,
 * attaches the script and then sends the messages that drive it. All state lives in the engine
 * passed in, so runs share nothing unless their engine is shared. The second table covers scripts
 * from the first that keep integers in the engine's store.
 */
#include "tests/native/script_main_paths.h"

#include "tests/native/scripts_test_support.h"

namespace scripts_test {

using memory_engine::Message;

// The size must match the rows: a missing row would leave a blank entry at the end, an extra one
// does not compile.
const std::array<ScriptMainPath, 10> kScriptMainPaths = {{
    {"TrapRandomness",
     [](Engine& engine, ObjectId self, ObjectId device) {
       engine.CreateLink("ControlDevice", self, device);
       engine.CreateLink("ControlDevice", self, engine.CreateObject("other device"));
       engine.Attach(self, "TrapRandomness");
       engine.Send(self, "TurnOn");
     }},
    {"TrapRandomTimer",
     [](Engine& engine, ObjectId self, ObjectId device) {
       engine.SetDesignNote(self, "min_time=10;max_time=20");
       engine.CreateLink("ControlDevice", self, device);
       engine.Attach(self, "TrapRandomTimer");
       engine.Send(self, "TurnOn");
       // Equal to max_time, so a delay drawn anywhere from 10 to 20 has run out by now.
       engine.Advance(20);
     }},
    {"TrapRelayRepeat",
     [](Engine& engine, ObjectId self, ObjectId device) {
       engine.SetDesignNote(self, "repeat=3;interval=100");
       engine.CreateLink("ControlDevice", self, device);
       engine.Attach(self, "TrapRelayRepeat");
       engine.Send(self, "TurnOn");
       // With repeat=3 the first relay goes out during TurnOn and two are left to the timer; 300
       // spans three intervals of 100, enough for both.
       engine.Advance(300);
     }},
    {"UnlinkOnContained",
     [](Engine& engine, ObjectId self, ObjectId device) {
       engine.CreateLink("ScriptParams", self, device, "Unlink");
       engine.CreateLink("ControlDevice", device, self);
       engine.Attach(self, "UnlinkOnContained");
       engine.Send(self, "BeginScript");
       engine.SendContained(self, memory_engine::kContainedEnter, engine.CreateObject("Player"));
     }},
    {"DoorFrobInert",
     [](Engine& engine, ObjectId self, ObjectId device) {
       engine.SetDesignNote(self, "breakable=1");
       engine.CreateLink("ScriptParams", self, device, "FrobInert");
       engine.AttachMetaproperty(device, engine.CreateMetaproperty("FrobInert"));
       engine.Attach(self, "DoorFrobInert");
       engine.Send(self, "Slain");
     }},
    {"TolvaneObjective",
     [](Engine& engine, ObjectId self, ObjectId device) {
       engine.CreateLink("ControlDevice", self, device);
       engine.Attach(self, "TolvaneObjective");
       engine.SendSim(self, true);
       engine.Send(self, "TurnOn");
       engine.Advance(30000);
     }},
    {"TrapRenderFlash",
     [](Engine& engine, ObjectId self, ObjectId device) {
       engine.CreateObject("Player", engine.CreateArchetype("avatar"));
       engine.CreateLink("RenderFlash", self, device);
       engine.CreateLink("SoundDescription", self, engine.CreateObject("thunder"));
       engine.Attach(self, "TrapRenderFlash");
       engine.Send(self, "TurnOn");
     }},
    {"TrapDisarmPlayer",
     [](Engine& engine, ObjectId self, ObjectId /*device*/) {
       // The archetype must exist under -235 before the sword is created from that id.
       engine.CreateArchetypeWithId(-235, "swords");
       const ObjectId player = engine.CreateObject("Player");
       engine.PutInto(engine.CreateObject("sword", -235), player);
       engine.Attach(self, "TrapDisarmPlayer");
       engine.Send(self, "TurnOn");
       engine.Send(self, "TurnOff");
     }},
    {"TolvaneValidator",
     [](Engine& engine, ObjectId self, ObjectId device) {
       engine.CreateLink("ScriptParams", self, device, "3");
       engine.Attach(self, "TolvaneValidator");
       // Has to precede TurnOn: the stored parameter reads 0 until set, while the only link
       // carries "3".
       engine.Send(self, "Validate", Int(3));
       engine.Send(self, "TurnOn");
     }},
    {"BloodSword",
     [](Engine& engine, ObjectId self, ObjectId device) {
       engine.SetDesignNote(self, "noflash=1");
       engine.CreateLink("ParticleAttachement", device, self);
       engine.Attach(self, "BloodSword");
       // Written straight to the store, so the run needs no containment message before the frob.
       engine.SetDatum(self, "cScr_BloodSword", "m_iInInventory", Int(1));
       engine.Send(self, "FrobInvBegin");
       Message physical("PhysMadePhysical", self);
       physical.time = 0;
       engine.Send(physical);
     }},
}};

// A variable is found by object, class and name, so both m_hTimerHandle rows are separate. An
// absent integer also reads 0, hence the second, non-zero number can be told from nothing stored.
const std::array<ScriptStartValues, 6> kScriptStartValues = {{
    {"TrapRandomTimer", "cScr_RandomTimer", false, {{"m_iDeferred", 0, 1}, {"m_hTimerHandle", 0, 9}}},
    {"TrapRelayRepeat", "cScr_RepeatingRelay", false, {{"m_iRepeatCount", 0, 4}, {"m_hTimerHandle", 0, 7}}},
    {"UnlinkOnContained", "cScr_ContainedUnlink", false, {{"m_iAlreadyUnlinked", 0, 1}}},
    {"DoorFrobInert", "cScr_DoorFrobInert", true, {{"m_iDoorIsDead", 0, 1}}},
    {"TolvaneValidator", "cScr_Validator", false, {{"m_iValidateParam", 0, 4}}},
    {"BloodSword", "cScr_BloodSword", false, {{"m_iInInventory", 0, 1}}},
}};

}  // namespace scripts_test
