/*
 * Builds a fixed table of script descriptions and answers questions about it. One builder function
 * per script returns a filled ScriptDescription, and ScriptCatalog gathers the results once, on
 * its first call, into a vector that is never changed afterwards. ScriptNames and FindScript walk
 * that vector. Link entries are made by nesting small helpers: Link gives the plain entry, Needed
 * adds what to report when it is absent, and RelaysAtOnce marks it as passing messages on within
 * the same delivery. DirectionWords and RouteWords turn the enum values stored in the entries into
 * phrases.
 */
#include "sim/catalog/script_catalog.h"

#include "engine/ascii_case.h"

namespace sim {

namespace {

using D = LinkDirection;
using R = SendRoute;

// Listed among the lookups of the scripts that have note keys, so a builder that gains its first
// key should list it too. Its empty last field means that a missing note is not reported as a
// need. It is built during static initialization, and the builders copy it, so the first call to
// ScriptCatalog must not come from a static initializer in another source file.
const LookupUse kDesignNote{
    "property", "DesignNote", 0, "this object's design note, or the nearest it inherits, for its parameters", {}};

// Sets the fields by name, so those it leaves out keep their defaults: no need, no relay at once,
// data not a number. Leaving out `data` accepts a link whatever its data.
LinkUse Link(std::string flavor, LinkDirection direction, std::string meaning, std::string data = {}) {
  LinkUse link;
  link.flavor = std::move(flavor);
  link.direction = direction;
  link.meaning = std::move(meaning);
  link.data = std::move(data);
  return link;
}

// Takes the link by value and returns the changed copy, which lets the calls nest. A link that
// never passes through here is optional: it has no rule, consequence or remedy to report.
LinkUse Needed(LinkUse link, Rule rule, std::string consequence, std::string remedy) {
  link.needed = Need{rule, std::move(consequence), std::move(remedy)};
  return link;
}

// The chance has a meaning only together with the flag, so the two are set in one place. Always
// suits a relay that does not depend on a draw or a roll.
LinkUse RelaysAtOnce(LinkUse link, RelayChance chance = RelayChance::Always) {
  link.relaysAtOnce = true;
  link.relayChance = chance;
  return link;
}

// The object named "Player", without which the script does nothing useful.
LookupUse ThePlayer(std::string meaning, std::string consequence) {
  // Rule and remedy are the same for every script that needs the player; the caller words only
  // what the player is for and what fails without it. The id stays 0 because the object is found
  // by name.
  return {"object", "Player", 0, std::move(meaning),
          Need{Rule::NoPlayer, std::move(consequence), "add [[object]] name = \"Player\""}};
}

// Relays along "ControlDevice" links that go nowhere without them.
LinkUse ControlDevices(std::string meaning, std::string consequence) {
  // Does not mark the link as relaying at once. A script that relays while it is still handling
  // the incoming message must wrap the result in RelaysAtOnce; one that relays when a timer comes
  // back must not, since a loop of its links does not call itself.
  return Needed(Link("ControlDevice", D::FromThis, std::move(meaning)), Rule::RelayWithoutTargets,
                std::move(consequence), "link it to the objects it should turn on with \"ControlDevice\"");
}

// A loop through this script continues only if the draw picks the link that leads back, hence
// OneTargetDrawn. With A linked twice and B once, A is drawn two times in three. The link has its
// own rule instead of the one in ControlDevices because a trigger without targets fails with a
// debug line rather than quietly reaching nothing.
ScriptDescription TrapRandomness() {
  // Fields are filled by position, here and in the other builders. The empty braces hold the
  // places of the note keys and, after the links, of the lookups, timers and stored variables;
  // they must stay so that the later groups land in their own fields.
  return {
      "TrapRandomness",
      "passes each \"TurnOn\" and \"TurnOff\" on to one of its \"ControlDevice\" targets, drawn at random; "
      "nothing while its object is locked",
      {"TurnOn", "TurnOff"},
      {},
      {RelaysAtOnce(
          Needed(Link("ControlDevice", D::FromThis,
                      "the targets to draw from; a target linked twice is twice as likely. Without any, every trigger "
                      "prints the debug line \"TrapRandomness #ID: Exception caught: \\nvector\" and nothing is sent"),
                 Rule::RandomnessWithoutTargets,
                 "every \"TurnOn\" and \"TurnOff\" fails with the debug line \"TrapRandomness #ID: Exception "
                 "caught: \\nvector\" (a line break before \"vector\")",
                 "link it to its targets with \"ControlDevice\""),
          RelayChance::OneTargetDrawn)},
      {},
      {},
      {},
      {{"TurnOn", R::ToOneLinked, "ControlDevice", false,
        "each \"TurnOn\" it takes, with its spelling and data, to the target drawn"},
       {"TurnOff", R::ToOneLinked, "ControlDevice", false,
        "each \"TurnOff\" it takes, with its spelling and data, to the target drawn"}},
      {Rule::LockedFromStart},
      "passes no \"TurnOn\" or \"TurnOff\" on: it never relays"};
}

// Works in two steps: "TurnOn" schedules a timer, and the returning "Timer" does the relaying.
// That is why the link is not wrapped in RelaysAtOnce, even for a delay of 0. "TurnOn" therefore
// has two send entries, one to itself and one along the links, and SendReaches counts only the
// second as reaching another object.
ScriptDescription TrapRandomTimer() {
  return {
      "TrapRandomTimer",
      "after \"TurnOn\", waits a random delay and then sends \"TurnOn\" along its \"ControlDevice\" links; "
      "while its object is locked the start is held back until it is unlocked, and the unlock then draws a fresh "
      "delay, stopping one still running",
      {"BeginScript", "TurnOn", "Timer", "NowLocked", "NowUnlocked"},
      {{"min_time", "0", "ms",
        "shortest delay. A delay of 0 or less is still a timer: it fires once the delivery that set it is over, "
        "never inside it; a negative one is passed on as written (the simulator fires it as 0)"},
       {"max_time", "0", "ms", "longest delay"}},
      {ControlDevices("the objects that receive the delayed message, with the data of the \"TurnOn\" that started it",
                      "the delayed \"TurnOn\" reaches nothing")},
      {kDesignNote},
      {{"TurnOn", "the delay; when it comes back, \"TurnOn\" goes along the links"},
       {"TurnOff", "never scheduled by this script; one scheduled for its object by others is sent on the same way"}},
      {{"cScr_RandomTimer", "m_iDeferred", "1 while a start is held back by the lock"},
       {"cScr_RandomTimer", "m_hTimerHandle", "the last delay scheduled; 0 after the lock stopped it"}},
      {{"TurnOn", R::TimerToItself, "", false,
        "the delay, named as the \"TurnOn\" that started it is spelled; a plain \"TurnOn\" after an unlock"},
       {"TurnOn", R::AlongLinks, "ControlDevice", false,
        "when the delay comes back, spelled as the timer is, with its data"},
       {"TurnOff", R::AlongLinks, "ControlDevice", false,
        "when a \"TurnOff\" timer comes back, which only something outside the module schedules"}},
      {Rule::RandomTimerBoundsReversed, Rule::RandomTimerNegativeBound, Rule::RandomTimerWithoutNote,
       Rule::LockedFromStart},
      "holds every \"TurnOn\" back until an unlock: it never relays"};
}

// With repeat=3 and interval=500, a "TurnOn" relays at 0, 500 and 1000 ms, and two relays are
// still to come after the first. With the default repeat of 0 nothing is sent, so a note must set
// it. The last field of the "TurnOn" send is true because the relays carry the script's own 0, not
// the data that came in. No text is given for a locked object: the lock does not hold this script
// back.
ScriptDescription TrapRelayRepeat() {
  return {"TrapRelayRepeat",
          "turns one \"TurnOn\" into \"repeat\" relays of \"TurnOn\" along its \"ControlDevice\" links, the first at "
          "once and the others every \"interval\"; a \"TurnOn\" during a series lengthens it",
          {"BeginScript", "TurnOn", "Timer"},
          {{"repeat", "0", "count", "relays per \"TurnOn\", the first included; 0 or less: \"TurnOn\" does nothing"},
           {"interval", "0", "ms",
            "time between two relays of a series; 0 or less is passed on as written, and the engine repeats the "
            "timer as often as it does (the simulator once every ms)"}},
          // The first relay goes out before the series' timer is stored, so a
          // "TurnOn" that comes back round starts a new series at once.
          {RelaysAtOnce(ControlDevices("the objects that receive every relay, with data 0",
                                       "the relays of every series reach nothing"))},
          {kDesignNote},
          {{"Repeat", "repeats every \"interval\" while a series runs"}},
          {{"cScr_RepeatingRelay", "m_iRepeatCount", "relays still to come in the running series"},
           {"cScr_RepeatingRelay", "m_hTimerHandle", "the \"Repeat\" timer of the running series; 0 when none runs"}},
          {{"TurnOn", R::AlongLinks, "ControlDevice", false, "every relay of a series, with data 0", true},
           {"Repeat", R::TimerToItself, "", false, "every \"interval\" while a series runs"}},
          {Rule::RelayRepeatNotPositive, Rule::RelayRepeatWithoutInterval}};
}

// The two links work as a pair: the first picks the objects, the second says what is removed from
// them. If item A marks B and B has three links to A, taking A removes those three and the mark.
// Only the mark is Needed; a marked object with no link back is not reported. The stored flag
// makes this happen once, so dropping the item and taking it again does nothing more.
ScriptDescription UnlinkOnContained() {
  return {
      "UnlinkOnContained",
      "the first time the player takes this object, removes every link from each marked object back to it, "
      "and the marks; an object in the player's inventory from the start was never taken",
      {"BeginScript", "Contained"},
      {},
      {Needed(Link("ScriptParams", D::FromThis,
                   "marks an object; the whole data must read \"Unlink\". The mark itself is removed too", "Unlink"),
              Rule::UnlinkWithoutMarks, "taking it removes nothing",
              "mark each object to cut off with a \"ScriptParams\" link from it whose data is \"Unlink\""),
       Link("", D::FromMarkedToThis, "removed when the player takes this object")},
      {ThePlayer("the player, whose taking counts; without it nothing is ever removed", "nothing is ever removed")},
      {},
      {{"cScr_ContainedUnlink", "m_iAlreadyUnlinked",
        "1 once the player has taken the object; nothing more "
        "happens after that"}},
      {},
      {Rule::ItemStartsWithPlayer}};
}

// The metaproperty depends on two facts, whether the door is closed and whether it is dead.
// Opening takes it away and closing gives it back, unless m_iDoorIsDead is 1. Destroying the door
// sets that flag whatever the note says, while slaying sets it only with a nonzero "breakable".
// The marks and the metaproperty are separate needs with separate rules, because either one
// missing is enough to leave the script without effect.
ScriptDescription DoorFrobInert() {
  return {"DoorFrobInert",
          "on a door: the marked objects carry the metaproperty \"FrobInert\" exactly while the door is closed and "
          "not broken",
          {"Sim", "DoorOpening", "DoorClose", "Slain", "Destroy"},
          {{"breakable", "0", "flag",
            "nonzero: slaying the door breaks it, and closing it no longer makes anything "
            "inert"}},
          {Needed(Link("ScriptParams", D::FromThis,
                       "marks an object that is inert while the door is closed; the whole data must read "
                       "\"FrobInert\"",
                       "FrobInert"),
                  Rule::FrobInertWithoutMarks, "no object is ever made frob-inert",
                  "mark each object with a \"ScriptParams\" link from the door whose data is \"FrobInert\"")},
          {{"metaproperty", "FrobInert", 0,
            "given to and taken from the marked objects; without it in the level nothing changes",
            Need{Rule::FrobInertWithoutMetaproperty, "nothing ever changes",
                 "declare it with metaproperties = [\"FrobInert\"] at the top of the level"}},
           kDesignNote},
          {},
          {{"cScr_DoorFrobInert", "m_iDoorIsDead", "1 once the door is destroyed, or slain while breakable"}},
          {},
          {Rule::FrobInertNotADoor}};
}

// What a level declares for TrapDisarmPlayer to take an item.
constexpr const char* kTakenArchetype =
    "items descending from it are taken: declare [[archetype]] with this id, and give the item it or an archetype "
    "whose parent leads to it";

// The five archetypes are looked up by id, so their names stay empty and the listing shows
// "archetype -235" and so on. They carry no need of their own; the script has
// DisarmWithoutArchetype in its rules instead. The two directions are not mirror images: "TurnOn"
// takes only items below these archetypes, but "TurnOff" hands over whatever the object holds,
// however it got there.
ScriptDescription TrapDisarmPlayer() {
  return {"TrapDisarmPlayer",
          "\"TurnOn\" moves the player's items of five fixed archetypes into this object; \"TurnOff\" gives the "
          "player everything this object holds",
          {"TurnOn", "TurnOff"},
          {},
          {Link("Contains", D::FromPlayer, "the player's inventory, searched on \"TurnOn\"")},
          {ThePlayer("the player; without it \"TurnOn\" searches every container of the level and \"TurnOff\" gives "
                     "nothing back",
                     "\"TurnOn\" searches every container of the level and \"TurnOff\" gives nothing back"),
           {"archetype", "", -235, kTakenArchetype, {}},
           {"archetype", "", -59, kTakenArchetype, {}},
           {"archetype", "", -140, kTakenArchetype, {}},
           {"archetype", "", -1953, kTakenArchetype, {}},
           {"archetype", "", -2546, kTakenArchetype, {}}},
          {},
          {},
          {},
          {Rule::DisarmWithoutArchetype}};
}

// The first roll has a chance of 24 percent and the next, after one failure, 26. It takes 13
// failures to reach 50 and 16 more to reach 66, so the top is reached 14 and a half minutes after
// the first roll if none succeeds. The times and chances are fixed, so there are no note keys. The
// lock stops only "TurnOn": the 35-minute timer still starts the rolling on a locked object.
ScriptDescription TolvaneObjective() {
  return {"TolvaneObjective",
          "35 minutes after the start, or at once on \"TurnOn\", locks its object and rolls a chance that grows "
          "every 30 seconds until a roll relays \"TurnOn\" along its \"ControlDevice\" links",
          {"Sim", "Timer", "TurnOn"},
          {},
          // A roll on "TurnOn" that succeeds relays before the object is locked.
          {RelaysAtOnce(ControlDevices("the objects that receive \"TurnOn\" when a roll succeeds",
                                       "the successful roll reaches nothing"),
                        RelayChance::OnARoll)},
          {{"property",
            "Locked",
            0,
            "set to 1 at the first roll, also when it succeeds (on \"TurnOn\", after that roll has relayed); "
            "\"TurnOn\" does nothing while it is nonzero",
            {}}},
          {{"EnoughAlready", "35 minutes after the simulation starts: lock and first roll"},
           {"ItsComingToMe", "every 30 seconds after a failed roll: the chance grows, then a roll"}},
          {{"cScr_TolvaneObjective", "m_iTriggerChance",
            "the chance of a roll, in percent: 24 at first, then +2 up "
            "to 50, +1 up to 66; never reset, not by a successful roll nor by a later start"},
           {"cScr_TolvaneObjective", "m_hSmallTimerHandle", "the running \"ItsComingToMe\" timer; 0 when none"},
           {"cScr_TolvaneObjective", "m_hBigTimerHandle", "the pending \"EnoughAlready\" timer; 0 when none"}},
          {{"TurnOn", R::AlongLinks, "ControlDevice", false, "when a roll succeeds, with data 0", true},
           {"EnoughAlready", R::TimerToItself, "", false, "35 minutes after the simulation starts"},
           {"ItsComingToMe", R::TimerToItself, "", false, "every 30 seconds after a failed roll"}},
          {Rule::LockedFromStart},
          "does nothing on \"TurnOn\": only its 35-minute wait starts the rolling"};
}

// "RenderFlash" is listed twice with different directions: the trap's own link names the flash,
// and the link of the player's archetype is redirected to it for the showing and then restored.
// The second has no need attached; the script lists RenderFlashPlayerWithoutArchetype among its
// rules. There are no sends, since the result is a picture and a sound rather than a message.
ScriptDescription TrapRenderFlash() {
  return {"TrapRenderFlash",
          "on \"TurnOn\", shows the player the flash object it links to and plays its sound schema",
          {"TurnOn"},
          {},
          {Needed(Link("RenderFlash", D::FromThis, "the flash to show; without it \"TurnOn\" does nothing"),
                  Rule::RenderFlashWithoutFlash, "\"TurnOn\" does nothing",
                  "link it to its flash object with \"RenderFlash\""),
           Link("SoundDescription", D::FromThis, "the sound schema played at the player; optional"),
           Link("RenderFlash", D::FromPlayerArchetype,
                "pointed at this trap's flash while it is shown, then back where it was")},
          {ThePlayer("the player, whose archetype's flash is borrowed; without it \"TurnOn\" does nothing",
                     "\"TurnOn\" does nothing")},
          {},
          {},
          {},
          {Rule::RenderFlashPlayerWithoutArchetype}};
}

// The particle link runs from the group to the weapon, hence ToThis, and its flavor must keep this
// spelling to match the links in a level. For the sound entries the name field holds the tag text.
// After a use from the inventory, a swing of 119 ms ends without a flash and one of 120 ms with
// it, unless "noflash" is nonzero.
ScriptDescription BloodSword() {
  return {
      "BloodSword",
      "on a weapon in the player's inventory: each swing switches its particles on and plays a sound; a swing "
      "of 120 ms or more after using it from the inventory ends in a flash. A weapon in the player's inventory "
      "from the start was never taken and does nothing until taken",
      {"BeginScript", "Contained", "FrobInvBegin", "InvDeSelect", "PhysMadePhysical", "PhysMadeNonPhysical"},
      {{"noflash", "0", "flag", "nonzero: never flash; the \"used\" mark, which only a flash clears, then stays"}},
      {Needed(Link("ParticleAttachement", D::ToThis,
                   "the particle groups switched on during a swing (the flavor is spelled so)"),
              Rule::BloodSwordWithoutParticles, "its swings show no particles (the sounds and the flash still work)",
              "attach particle groups with \"ParticleAttachement\" links from each group to the weapon")},
      {ThePlayer("the player, whose inventory counts; without it the weapon never counts as held",
                 "the weapon never counts as held and does nothing"),
       {"sound tags", "Event Activate", 0, "the sound of a swing begun after using the weapon from the inventory", {}},
       {"sound tags", "Event ActiveLoop", 0, "the looping sound of any other swing, stopped when it ends", {}},
       kDesignNote},
      {},
      {{"cScr_BloodSword", "m_iInInventory", "1 while the weapon is in the player's inventory"}},
      {},
      {Rule::ItemStartsWithPlayer}};
}

// If "Validate" brings 2, later "TurnOn" and "TurnOff" messages go to the target whose link data
// is "2", until another "Validate" changes the number. Before the first one the number is 0, so a
// target marked "0" receives them. The target is chosen rather than drawn, so the relay chance
// stays Always. Both sends keep the first sender, which makes FromItsObject false for them.
ScriptDescription TolvaneValidator() {
  LinkUse targets = RelaysAtOnce(
      Needed(Link("ScriptParams", D::FromThis,
                  "one link per target, its data the target's number written plainly (\"2\", \"-5\"; not \"02\")"),
             Rule::RelayWithoutTargets, "\"TurnOn\" and \"TurnOff\" go nowhere",
             "link it to each target with \"ScriptParams\", the target's number as the data"));
  // Set on a local variable because none of the helpers takes this flag. The data text stays
  // empty: the wanted number is known only while the level runs.
  targets.dataIsNumber = true;
  return {"TolvaneValidator",
          "forwards each \"TurnOn\" and \"TurnOff\" to the one target whose link data is the number the last "
          "\"Validate\" chose",
          {"BeginScript", "TurnOn", "TurnOff", "Validate"},
          {},
          {targets},
          {},
          {},
          {{"cScr_Validator", "m_iValidateParam",
            "the number chosen by the last \"Validate\" with whole-number "
            "data; 0 at first"}},
          {{"TurnOn", R::ToOneLinked, "ScriptParams", true,
            "each \"TurnOn\" it takes, to the target the last \"Validate\" chose, its data kept too"},
           {"TurnOff", R::ToOneLinked, "ScriptParams", true,
            "each \"TurnOff\" it takes, to the target the last \"Validate\" chose, its data kept too"}},
          {Rule::ValidatorUnselectableData, Rule::ValidatorDuplicateNumber}};
}

}  // namespace

// The two player directions ignore `object`, as they do not involve the script's object. With
// "it", ToThis gives "to it".
std::string DirectionWords(LinkDirection direction, const std::string& object) {
  switch (direction) {
    case LinkDirection::FromThis:
      return "from " + object;
    case LinkDirection::ToThis:
      return "to " + object;
    case LinkDirection::FromPlayer:
      return "from the player";
    case LinkDirection::FromPlayerArchetype:
      return "from the player's archetype";
    // Stands for FromMarkedToThis. A direction added to the enum needs its own case above, or it
    // would be worded like this one.
    default:
      return "from each marked object to " + object;
  }
}

// The sender is mentioned only for ToOneLinked; a send along links that kept its sender would need
// wording of its own. The timer route does not use the flavor.
std::string RouteWords(const SendUse& send) {
  switch (send.route) {
    case SendRoute::AlongLinks:
      return "along its \"" + send.flavor + "\" links";
    case SendRoute::ToOneLinked:
      return "to one of its \"" + send.flavor + "\" targets" + (send.keepsSender ? ", sender kept" : "");
    default:
      return "to itself as a timer";
  }
}

const std::vector<ScriptDescription>& ScriptCatalog() {
  // Built on the first call and kept until the program ends, so references and pointers into it
  // stay valid. A new script needs its builder called here, at its place in the class table; the
  // listing and ScriptNames follow this order.
  static const std::vector<ScriptDescription> catalog = {
      TrapRandomness(),   TrapRandomTimer(),  TrapRelayRepeat(), UnlinkOnContained(), DoorFrobInert(),
      TrapDisarmPlayer(), TolvaneObjective(), TrapRenderFlash(), BloodSword(),        TolvaneValidator(),
  };
  return catalog;
}

std::vector<std::string> ScriptNames() {
  std::vector<std::string> names;
  for (const ScriptDescription& script : ScriptCatalog()) {
    names.push_back(script.name);
  }
  return names;
}

const ScriptDescription* FindScript(const std::string& name) {
  for (const ScriptDescription& script : ScriptCatalog()) {
    if (EqualNoCase(script.name.c_str(), name.c_str())) {
      // The loop variable is a reference, so this is the address of the catalog's own element.
      // Looping by value would return a pointer to a copy that is already gone.
      return &script;
    }
  }
  return nullptr;
}

}  // namespace sim
