/*
 * Describes the scripts as plain data and hands them out as one list. Each function fills a
 * ScriptDescription by position: name, purpose, messages, note keys, links, lookups, timers,
 * stored values. Empty braces therefore mean "none of this kind" and hold the place for what
 * follows. ScriptCatalog gathers the results once, and ScriptNames takes the names from there. An
 * entry with note keys also lists kDesignNote among its lookups, because the keys are read from
 * that property.
 */
#include "sim/script_catalog.h"

namespace sim {

namespace {

// Copied into the entries when the catalog is first built. It is initialised at program start, so
// ScriptCatalog must not be called from another file's static initialiser, which may run earlier.
const LookupUse kDesignNote{"property", "DesignNote", 0, "this object's design note, for its parameters"};

// The draw is over links, not over distinct targets: with two links to A and one to B, A is drawn
// two times in three. The "false" in the link entry has to be written out, because the meaning
// comes after it in LinkUse.
ScriptDescription TrapRandomness() {
  return {"TrapRandomness",
          "passes each \"TurnOn\" and \"TurnOff\" on to one of its \"ControlDevice\" targets, drawn at random; "
          "nothing while its object is locked",
          {"TurnOn", "TurnOff"},
          {},
          {{"ControlDevice", "from this object", "", false,
            "the targets to draw from; a target linked twice is twice as likely. Without any, every trigger prints "
            "a debug line and nothing is sent"}},
          {},
          {},
          {}};
}

// "TurnOff" stands among the timers although the script never schedules it, since a TimerUse also
// covers timers that are only answered. The stored entries use the class-name text
// "cScr_RandomTimer", which differs from the script's name, so neither can be derived from the
// other.
ScriptDescription TrapRandomTimer() {
  return {
      "TrapRandomTimer",
      "after \"TurnOn\", waits a random delay and then sends \"TurnOn\" along its \"ControlDevice\" links; "
      "while its object is locked the start is held back until it is unlocked",
      {"BeginScript", "TurnOn", "Timer", "NowLocked", "NowUnlocked"},
      {{"min_time", "0", "ms", "shortest delay"}, {"max_time", "0", "ms", "longest delay"}},
      {{"ControlDevice", "from this object", "", false,
        "the objects that receive the delayed message, with the data of the \"TurnOn\" that started it"}},
      {kDesignNote},
      {{"TurnOn", "the delay; when it comes back, \"TurnOn\" goes along the links"},
       {"TurnOff", "never scheduled by this script; one scheduled for its object by others is sent on the same way"}},
      {{"cScr_RandomTimer", "m_iDeferred", "1 while a start is held back by the lock"},
       {"cScr_RandomTimer", "m_hTimerHandle", "the last delay scheduled; 0 after the lock stopped it"}}};
}

// With "repeat" 3 and "interval" 500, one "TurnOn" relays at 0, 500 and 1000 ms. The first relay
// is sent at once, so m_iRepeatCount stands at 2 after it.
ScriptDescription TrapRelayRepeat() {
  return {"TrapRelayRepeat",
          "turns one \"TurnOn\" into \"repeat\" relays of \"TurnOn\" along its \"ControlDevice\" links, the first at "
          "once and the others every \"interval\"; a \"TurnOn\" during a series lengthens it",
          {"BeginScript", "TurnOn", "Timer"},
          {{"repeat", "0", "count", "relays per \"TurnOn\", the first included; 0 or less: \"TurnOn\" does nothing"},
           {"interval", "0", "ms", "time between two relays of a series"}},
          {{"ControlDevice", "from this object", "", false, "the objects that receive every relay, with data 0"}},
          {kDesignNote},
          {{"Repeat", "repeats every \"interval\" while a series runs"}},
          {{"cScr_RepeatingRelay", "m_iRepeatCount", "relays still to come in the running series"},
           {"cScr_RepeatingRelay", "m_hTimerHandle", "the \"Repeat\" timer of the running series; 0 when none runs"}}};
}

// The two link entries run in opposite directions. If this object marks A, taking it removes the
// links from A to this object, whatever their flavor, and the mark from this object to A; a link
// from A to some other object stays.
ScriptDescription UnlinkOnContained() {
  return {"UnlinkOnContained",
          "the first time the player takes this object, removes every link from each marked object back to it, "
          "and the marks",
          {"BeginScript", "Contained"},
          {},
          {{"ScriptParams", "from this object", "Unlink", false,
            "marks an object; the whole data must read \"Unlink\". The mark itself is removed too"},
           {"", "from each marked object to this object", "", false, "removed when the player takes this object"}},
          {{"object", "Player", 0, "the player, whose taking counts; without it nothing is ever removed"}},
          {},
          {{"cScr_ContainedUnlink", "m_iAlreadyUnlinked",
            "1 once the player has taken the object; nothing more "
            "happens after that"}}};
}

// "FrobInert" plays two parts here: as link data it marks an object, and as a metaproperty it is
// what that object is given. With "breakable" at 0, slaying the door leaves m_iDoorIsDead alone,
// while destroying the door still sets it.
ScriptDescription DoorFrobInert() {
  return {"DoorFrobInert",
          "on a door: the marked objects carry the metaproperty \"FrobInert\" exactly while the door is closed and "
          "not broken",
          {"Sim", "DoorOpening", "DoorClose", "Slain", "Destroy"},
          {{"breakable", "0", "flag",
            "nonzero: slaying the door breaks it, and closing it no longer makes anything "
            "inert"}},
          {{"ScriptParams", "from this object", "FrobInert", false,
            "marks an object that is inert while the door is closed; the whole data must read \"FrobInert\""}},
          {{"metaproperty", "FrobInert", 0,
            "given to and taken from the marked objects; without it in the level nothing changes"},
           kDesignNote},
          {},
          {{"cScr_DoorFrobInert", "m_iDoorIsDead", "1 once the door is destroyed, or slain while breakable"}}};
}

// The archetypes are looked up by id, so their names stay empty and the ids must match those of
// the level's archetypes. Items count by descent, not only when they are direct children.
ScriptDescription TrapDisarmPlayer() {
  return {"TrapDisarmPlayer",
          "\"TurnOn\" moves the player's items of five fixed archetypes into this object; \"TurnOff\" gives the "
          "player everything this object holds",
          {"TurnOn", "TurnOff"},
          {},
          {{"Contains", "from the player", "", false, "the player's inventory, searched on \"TurnOn\""}},
          {{"object", "Player", 0,
            "the player; without it \"TurnOn\" searches every container of the level and \"TurnOff\" gives "
            "nothing back"},
           {"archetype", "", -235, "items descending from it are taken"},
           {"archetype", "", -59, "items descending from it are taken"},
           {"archetype", "", -140, "items descending from it are taken"},
           {"archetype", "", -1953, "items descending from it are taken"},
           {"archetype", "", -2546, "items descending from it are taken"}},
          {},
          {}};
}

// The chance takes 13 steps of 2 from 24 to 50 and 16 steps of 1 from there to 66. At one step
// every 30 seconds, the highest chance is reached 14.5 minutes after the first roll, if every roll
// before it fails.
ScriptDescription TolvaneObjective() {
  return {
      "TolvaneObjective",
      "35 minutes after the start, or at once on \"TurnOn\", locks its object and rolls a chance that grows every "
      "30 seconds until a roll relays \"TurnOn\" along its \"ControlDevice\" links",
      {"Sim", "Timer", "TurnOn"},
      {},
      {{"ControlDevice", "from this object", "", false, "the objects that receive \"TurnOn\" when a roll succeeds"}},
      {{"property", "Locked", 0, "set to 1 when the rolling starts; \"TurnOn\" does nothing while it is nonzero"}},
      {{"EnoughAlready", "35 minutes after the simulation starts: lock and first roll"},
       {"ItsComingToMe", "every 30 seconds after a failed roll: the chance grows, then a roll"}},
      {{"cScr_TolvaneObjective", "m_iTriggerChance",
        "the chance of a roll, in percent: 24 at first, then +2 up "
        "to 50, +1 up to 66"},
       {"cScr_TolvaneObjective", "m_hSmallTimerHandle", "the running \"ItsComingToMe\" timer; 0 when none"},
       {"cScr_TolvaneObjective", "m_hBigTimerHandle", "the pending \"EnoughAlready\" timer; 0 when none"}}};
}

// The "RenderFlash" entries differ in direction: the trap's own link names the flash to show,
// while the one from the player's archetype is changed for a time and then put back.
ScriptDescription TrapRenderFlash() {
  return {
      "TrapRenderFlash",
      "on \"TurnOn\", shows the player the flash object it links to and plays its sound schema",
      {"TurnOn"},
      {},
      {{"RenderFlash", "from this object", "", false, "the flash to show; without it \"TurnOn\" does nothing"},
       {"SoundDescription", "from this object", "", false, "the sound schema played at the player; optional"},
       {"RenderFlash", "from the player's archetype", "", false,
        "pointed at this trap's flash while it is shown, then back where it was"}},
      {{"object", "Player", 0, "the player, whose archetype's flash is borrowed; without it \"TurnOn\" does nothing"}},
      {},
      {}};
}

// The flavor has to match the engine's spelling letter for letter, so "ParticleAttachement" must
// not be corrected here. The two sound tags exclude each other: a swing plays one or the other,
// depending on whether the weapon was used from the inventory before it.
ScriptDescription BloodSword() {
  return {"BloodSword",
          "on a weapon in the player's inventory: each swing switches its particles on and plays a sound; a long "
          "swing after using it from the inventory ends in a flash",
          {"BeginScript", "Contained", "FrobInvBegin", "InvDeSelect", "PhysMadePhysical", "PhysMadeNonPhysical"},
          {{"noflash", "0", "flag", "nonzero: never flash"}},
          {{"ParticleAttachement", "to this object", "", false,
            "the particle groups switched on during a swing (the flavor is spelled so)"}},
          {{"object", "Player", 0, "the player, whose inventory counts; without it the weapon never counts as held"},
           {"sound tags", "Event Activate", 0, "the sound of a swing begun after using the weapon from the inventory"},
           {"sound tags", "Event ActiveLoop", 0, "the looping sound of any other swing, stopped when it ends"},
           kDesignNote},
          {},
          {{"cScr_BloodSword", "m_iInInventory", "1 while the weapon is in the player's inventory"}}};
}

// The only entry with dataIsNumber set, so its empty data means "a number chosen while the level
// runs" and not "any data". After "Validate" with 2, "TurnOn" goes to the target linked with "2";
// before any "Validate" the number is 0.
ScriptDescription TolvaneValidator() {
  return {"TolvaneValidator",
          "forwards each \"TurnOn\" and \"TurnOff\" to the one target whose link data is the number the last "
          "\"Validate\" chose",
          {"BeginScript", "TurnOn", "TurnOff", "Validate"},
          {},
          {{"ScriptParams", "from this object", "", true,
            "one link per target, its data the target's number written plainly (\"2\", \"-5\"; not \"02\")"}},
          {},
          {},
          {{"cScr_Validator", "m_iValidateParam",
            "the number chosen by the last \"Validate\" with whole-number "
            "data; 0 at first"}}};
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference and pointers into it.
const std::vector<ScriptDescription>& ScriptCatalog() {
  static const std::vector<ScriptDescription> catalog = {
      TrapRandomness(),   TrapRandomTimer(),  TrapRelayRepeat(), UnlinkOnContained(), DoorFrobInert(),
      TrapDisarmPlayer(), TolvaneObjective(), TrapRenderFlash(), BloodSword(),        TolvaneValidator(),
  };
  return catalog;
}

// Returns copies of the names in catalog order.
std::vector<std::string> ScriptNames() {
  std::vector<std::string> names;
  for (const ScriptDescription& script : ScriptCatalog()) {
    names.push_back(script.name);
  }
  return names;
}

}  // namespace sim
