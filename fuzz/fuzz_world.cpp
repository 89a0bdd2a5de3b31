/*
 * Builds the small level that the fuzz targets play in, from two tables: one of objects with their
 * scripts and notes, one of the links between them. The constructor makes archetypes and the quest
 * variable first, then all objects, then notes and scripts, then links, and last fills the
 * player's inventory. Each stage uses ids stored in objects by an earlier one, so the order
 * matters.
 */
#include "fuzz/fuzz_world.h"

#include <string>

namespace {

// Ids the disarm trap takes descendants of.
constexpr ObjectId kSwords = -235;
constexpr ObjectId kBlades = -59;

// One object of the level; thing is also its index in objects, so the order of the rows decides
// only the order of creation.
struct Placed {
  Thing thing;
  const char* name;
  const char* script;  // null: none
  const char* note;    // null: none
};

// A Thing used in kWires or in the constructor needs a row here, since this table is what fills
// its slot in objects.
const Placed kPlaced[] = {
    {kChooser, "Chooser", "TrapRandomness", nullptr},
    {kAlarm, "Alarm", "TrapRandomTimer", "min_time=10;max_time=$delay"},
    {kRepeater, "Repeater", "TrapRelayRepeat", "repeat=2;interval=100"},
    {kIdol, "Idol", "UnlinkOnContained", nullptr},
    {kDoor, "Door", "DoorFrobInert", "breakable=1"},
    {kObjective, "Objective", "TolvaneObjective", nullptr},
    {kFlashTrap, "FlashTrap", "TrapRenderFlash", nullptr},
    {kRack, "Rack", "TrapDisarmPlayer", nullptr},
    {kValidator, "Validator", "TolvaneValidator", nullptr},
    {kSword, "Sword", "BloodSword", "noflash=$noflash"},
    {kPlayer, "Player", nullptr, nullptr},
    {kPedestal, "Pedestal", nullptr, nullptr},
    {kLever, "Lever", nullptr, nullptr},
    {kWhiteFlash, "WhiteFlash", nullptr, nullptr},
    {kDimFlash, "DimFlash", nullptr, nullptr},
    {kThunder, "Thunder", nullptr, nullptr},
    {kGlow, "Glow", nullptr, nullptr},
    {kDagger, "Dagger", nullptr, nullptr},
    {kApple, "Apple", nullptr, nullptr},
};

// One link between two placed objects. Null data makes a link without any, which differs from a
// link carrying an empty text.
struct Wire {
  const char* flavor;
  Thing from;
  Thing to;
  const char* data;  // null: none
};

// Chooser and validator relay to each other in a loop; the alarm and the
// objective call each other through their timers. The repeater's series
// stays out of loops here: every "TurnOn" a loop brings back lengthens it,
// and a series without end makes every advance slow.
const Wire kWires[] = {
    {"ControlDevice", kChooser, kValidator, nullptr},    {"ControlDevice", kChooser, kRepeater, nullptr},
    {"ControlDevice", kChooser, kFlashTrap, nullptr},    {"ControlDevice", kAlarm, kObjective, nullptr},
    {"ControlDevice", kAlarm, kChooser, nullptr},        {"ControlDevice", kRepeater, kObjective, nullptr},
    {"ControlDevice", kRepeater, kRack, nullptr},        {"ScriptParams", kIdol, kPedestal, "Unlink"},
    {"ScriptParams", kIdol, kLever, "Unlinked"},         {"ControlDevice", kPedestal, kIdol, nullptr},
    {"ScriptParams", kDoor, kLever, "FrobInert"},        {"ScriptParams", kDoor, kApple, "frobinert"},
    {"ControlDevice", kObjective, kAlarm, nullptr},      {"RenderFlash", kFlashTrap, kWhiteFlash, nullptr},
    {"SoundDescription", kFlashTrap, kThunder, nullptr}, {"ScriptParams", kValidator, kChooser, "0"},
    {"ScriptParams", kValidator, kValidator, "1"},       {"ScriptParams", kValidator, kDoor, "2"},
    {"ScriptParams", kValidator, kRepeater, "-1"},       {"ParticleAttachement", kGlow, kSword, nullptr},
};

}  // namespace

FuzzWorld::FuzzWorld() {
  engine.CreateArchetypeWithId(kSwords, "swords");
  engine.CreateArchetypeWithId(kBlades, "blades");
  const ObjectId avatar = engine.CreateArchetype("avatar");
  frobInert = engine.CreateMetaproperty("FrobInert");
  // The alarm's note refers to this variable as $delay. The sword's $noflash is not set here.
  engine.SetQuestVar("delay", 50);
  for (const Placed& placed : kPlaced) {
    // The sword and the dagger descend from the two archetypes with fixed ids and the player from
    // the avatar; everything else, the apple included, gets 0 for its archetype.
    const ObjectId archetype = placed.thing == kPlayer   ? avatar
                               : placed.thing == kSword  ? kSwords
                               : placed.thing == kDagger ? kBlades
                                                         : 0;
    objects[placed.thing] = engine.CreateObject(placed.name, archetype);
  }
  // A second pass, so that every object exists before the first script is attached. Within it the
  // note comes before the script, which thus has its parameters from the moment it is attached.
  for (const Placed& placed : kPlaced) {
    if (placed.note != nullptr) {
      engine.SetDesignNote(objects[placed.thing], placed.note);
    }
    if (placed.script != nullptr) {
      engine.Attach(objects[placed.thing], placed.script);
    }
  }
  for (const Wire& wire : kWires) {
    engine.CreateLink(wire.flavor, objects[wire.from], objects[wire.to],
                      wire.data != nullptr ? std::optional<std::string>(wire.data) : std::nullopt);
  }
  // This link starts at the avatar archetype, not at the player object, so it cannot be a row of
  // kWires, whose ends are both placed objects.
  engine.CreateLink("RenderFlash", avatar, objects[kDimFlash]);
  // The player carries two items descended from the ids above and one, the apple, that is not.
  for (const Thing item : {kSword, kDagger, kApple}) {
    engine.PutInto(objects[item], objects[kPlayer]);
  }
}
