/*
 * Turns one seed into a random level that still makes sense as a whole. Builder takes its choices
 * from a single Dice, so the order of the draws is part of the result: a draw added in the middle
 * changes what follows it for that seed. Objects are made first, then the links between the
 * scripted ones, then the timed steps that act on them. Each stage picks from lists of names that
 * earlier stages filled, and the rule on which script may relay to which keeps a loop from turning
 * without a delay.
 */
#include "tests/sim/generator/level_generator.h"

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace generator {

namespace {

// The Mersenne twister's numbers are the same with every standard library;
// the library's distributions are not, so none is used.
class Dice {
public:
  explicit Dice(std::uint32_t seed) : bits(seed) {}

  // 0 to count - 1 (count > 0).
  int Below(int count) { return static_cast<int>(bits() % static_cast<std::uint32_t>(count)); }
  // Both ends are included: Between(1, 4) is 1 + Below(4), so 1, 2, 3 or 4. It needs low <= high,
  // as Below needs a count above 0.
  int Between(int low, int high) { return low + Below(high - low + 1); }
  // Below(100) gives 0 to 99, so Percent(70) holds for 0 to 69, 70 values of the 100. It uses up a
  // draw whatever the answer.
  bool Percent(int percent) { return Below(100) < percent; }
  template <class T>
  const T& Pick(const std::vector<T>& from) {
    // The list must not be empty, or Below would divide by 0. Callers check their list first or
    // pick from one that is filled by then, such as lamps.
    return from[static_cast<std::size_t>(Below(static_cast<int>(from.size())))];
  }

private:
  std::mt19937 bits;
};

// The values serve as numbers too: AddScripted draws one below kScripts and casts it, and Equip
// uses it as an index into kScriptNames. A new script needs its place here, in the names in the
// same order, in kRoles and in kScripts.
enum class Script {
  Randomness,
  RandomTimer,
  RelayRepeat,
  UnlinkOnContained,
  DoorFrobInert,
  DisarmPlayer,
  Objective,
  RenderFlash,
  BloodSword,
  Validator,
};
constexpr int kScripts = 10;
const char* const kScriptNames[kScripts] = {
    "TrapRandomness",   "TrapRandomTimer",  "TrapRelayRepeat", "UnlinkOnContained", "DoorFrobInert",
    "TrapDisarmPlayer", "TolvaneObjective", "TrapRenderFlash", "BloodSword",        "TolvaneValidator",
};

// A loop of relays waits at least this long on each turn, so that a run's
// turns stay few.
constexpr int kLoopDelay = 200;

// The archetypes whose items TrapDisarmPlayer takes, and one it leaves.
struct WeaponKind {
  const char* name;
  std::int32_t id;
};
const std::vector<WeaponKind> kWeaponKinds = {
    {"Daggers", -235}, {"Blades", -59}, {"Arrows", -140}, {"Clubs", -1953}, {"Bows", -2546}};

// Tells which scripts pass a message on along links. Wire gives links to these alone, and takes an
// object with none of them as the end of a chain.
bool Relays(Script script) {
  return script == Script::Randomness || script == Script::RandomTimer || script == Script::RelayRepeat ||
         script == Script::Objective || script == Script::Validator;
}

// An object with scripts: one, or two, which then see each other's timers
// and share the object's note and links.
struct Scripted {
  std::string name;
  std::vector<Script> scripts;
  bool loopsBack = false;  // a lone timer whose delay lets its links lead back

  bool Relays() const {
    // The namespace is spelled out because the member's own name hides the free function here.
    return std::any_of(scripts.begin(), scripts.end(), [](Script s) { return generator::Relays(s); });
  }
  bool Has(Script script) const { return std::find(scripts.begin(), scripts.end(), script) != scripts.end(); }
};

// The messages a step sends to an object with the script.
std::vector<std::string> MessagesFor(Script script) {
  // Send picks evenly from this list, so a message named twice comes up twice as often: a
  // Validator gets "Validate" in two draws of four.
  switch (script) {
    case Script::Randomness:
    case Script::DisarmPlayer:
      return {"TurnOn", "TurnOff"};
    case Script::Validator:
      return {"TurnOn", "TurnOff", "Validate", "Validate"};
    case Script::BloodSword:
      return {"FrobInvBegin", "InvDeSelect", "PhysMadePhysical", "PhysMadeNonPhysical"};
    default:  // taken by every other, or by none: then it passes by
      return {"TurnOn"};
  }
}

class Builder {
public:
  explicit Builder(std::uint32_t seed) : dice(seed) { level.seed = seed; }

  // Lamps come before the scripts, because Equip may pick a lamp as a mark. Wire runs once all
  // scripted objects exist, since a relay may lead to objects made after it, and the steps come
  // last because they pick from the finished lists.
  Level Build() {
    AddPlayer();
    const int lamps = dice.Between(1, 4);
    for (int i = 0; i < lamps; ++i) {
      this->lamps.push_back(Add("Lamp").name);
    }
    const int scripts = dice.Between(3, 12);
    for (int i = 0; i < scripts; ++i) {
      AddScripted(static_cast<Script>(dice.Below(kScripts)));
    }
    // Swords, idols, weapons and rations are items. With a chest whenever there is one, the "put"
    // step finds a container even in a level without a rack.
    if (!items.empty()) {
      containers.push_back(Add("Chest").name);
    }
    for (std::size_t i = 0; i < scripted.size(); ++i) {
      Wire(i);
    }
    AddSteps();
    return level;
  }

private:
  // Numbers the objects of a role from 1, as Lamp1, Lamp2. The reference holds only until the next
  // Add, which may move the whole vector; callers that add more objects copy the name first.
  Object& Add(const std::string& role) {
    Object object;
    object.name = role + std::to_string(++made[role]);
    level.objects.push_back(object);
    return level.objects.back();
  }

  // The name must belong to an object already added, since the search result is used without a
  // check. The reference ends with the next Add, like the one Add returns.
  Object& Named(const std::string& name) {
    return *std::find_if(level.objects.begin(), level.objects.end(),
                         [&](const Object& object) { return object.name == name; });
  }

  void AddLink(const std::string& flavor, const std::string& from, const std::string& to,
               std::optional<std::string> data = std::nullopt) {
    level.links.push_back(Link{flavor, from, to, std::move(data)});
  }

  // The number counts all quest variables, not those of one role, so names never repeat: a first
  // timer's delay1 may be followed by repeats2.
  std::string QuestVar(const std::string& role, std::int32_t value) {
    std::string name = role + std::to_string(level.quest.size() + 1);
    level.quest.emplace_back(name, value);
    return name;
  }

  // Runs before any script is equipped, because AddItem looks up "Player" to put things in its
  // inventory, and weapons and rations name the archetypes declared here.
  void AddPlayer() {
    level.archetypes.push_back(Archetype{"PlayerBody", std::nullopt});
    level.objects.push_back(Object{"Player", "PlayerBody", {}, "", false, "", {}, {}});
    if (dice.Percent(70)) {
      AddLink("RenderFlash", "PlayerBody", Add("DimFlash").name);
    }
    for (const WeaponKind& kind : kWeaponKinds) {
      level.archetypes.push_back(Archetype{kind.name, kind.id});
    }
    level.archetypes.push_back(Archetype{"Food", std::nullopt});
  }

  // An object that can be taken, dropped and put away, where it starts.
  void AddItem(const std::string& name, const std::string& container) {
    items.push_back(name);
    if (!container.empty()) {
      Named(container).contains.push_back(name);
    }
  }

  void AddScripted(Script script) {
    static const std::map<Script, const char*> kRoles = {
        {Script::Randomness, "Chooser"},     {Script::RandomTimer, "Timer"},   {Script::RelayRepeat, "Repeater"},
        {Script::UnlinkOnContained, "Idol"}, {Script::DoorFrobInert, "Door"},  {Script::DisarmPlayer, "Rack"},
        {Script::Objective, "Objective"},    {Script::RenderFlash, "Flasher"}, {Script::BloodSword, "Sword"},
        {Script::Validator, "Validator"},
    };
    // The name is copied out of the new object, so it stays good when Equip adds more objects and
    // the vector moves.
    Scripted added{Add(kRoles.at(script)).name, {}};
    Equip(added, script);
    if (!added.loopsBack && dice.Percent(15)) {
      // Adding 1 to 9 and wrapping at 10 never lands on the first script again: 4 + 9 = 13 gives
      // 3, and 9 + 1 = 10 gives 0.
      const auto second = static_cast<Script>((static_cast<int>(script) + dice.Between(1, kScripts - 1)) % kScripts);
      Equip(added, second);
      // The second script may be a timer that has just set this. The object then also has another
      // script, which may relay at once along the same links, so it must not lead back.
      added.loopsBack = false;
    }
    // Only the start is restricted: a "lock" step can still lock a door during the run.
    if (dice.Percent(10) && !added.Has(Script::DoorFrobInert)) {
      Named(added.name).locked = true;
    }
    scripted.push_back(added);
  }

  void AddToNote(Object& object, const std::string& entries) {
    object.note += (object.note.empty() ? "" : ";") + entries;
  }

  // Puts the script on the object, with what it needs around it.
  void Equip(Scripted& added, Script script) {
    const std::string name = added.name;
    Named(name).scripts.emplace_back(kScriptNames[static_cast<int>(script)]);
    added.scripts.push_back(script);
    switch (script) {
      case Script::RandomTimer:
        // TimerNote always runs, as it also writes the note. The second draw is made only when the
        // delay is long enough for a loop.
        added.loopsBack = TimerNote(Named(name)) && dice.Percent(50);
        break;
      case Script::RelayRepeat:
        AddToNote(Named(name), RepeatNote());
        break;
      case Script::UnlinkOnContained:
        MarkForUnlinking(name);
        break;
      case Script::DoorFrobInert:
        MakeFrobInertDoor(Named(name));
        break;
      case Script::DisarmPlayer:
        ArmThePlayer(name);
        break;
      case Script::RenderFlash:
        AddLink("RenderFlash", name, Add("Flash").name);
        if (dice.Percent(60)) {
          AddLink("SoundDescription", name, Add("Sound").name);
        }
        break;
      case Script::BloodSword:
        if (dice.Percent(30)) {
          AddToNote(Named(name), "noflash=1");
        }
        for (int glows = dice.Below(3); glows > 0; --glows) {
          AddLink("ParticleAttachement", Add("Glow").name, name);
        }
        AddItem(name, dice.Percent(40) ? "Player" : "");
        break;
      default:
        break;
    }
  }

  // The timer's note; whether its delay is long enough for a loop.
  bool TimerNote(Object& timer) {
    // low is 200 to 1500 and high is at least low, so the notes that return true keep a delay of
    // kLoopDelay or more. Drawing both before the switch spends the same two draws even when no
    // note is written.
    const int low = dice.Between(kLoopDelay, 1500);
    const int high = low + dice.Between(0, 2000);
    switch (dice.Below(6)) {
      case 0:
        AddToNote(timer, "min_time=" + std::to_string(low) + ";max_time=" + std::to_string(high));
        return true;
      case 1:
        AddToNote(timer, "min_time=$" + QuestVar("delay", low) + ";max_time=" + std::to_string(high));
        // Remembered so that a later "quest" step can change the delay while the level runs.
        timerVars.push_back(level.quest.back().first);
        return true;
      case 2:
        AddToNote(timer, "max_time=" + std::to_string(high) + "; min_time=" + std::to_string(low));
        return true;
      case 3:
        AddToNote(timer, "min_time=0;max_time=" + std::to_string(high));
        return false;
      case 4:
        AddToNote(timer, "min_time=" + std::to_string(high) + ";max_time=" + std::to_string(low));  // reversed
        return false;
      default:
        return false;  // no note: no delay at all
    }
  }

  std::string RepeatNote() {
    // An interval of 0 comes up in about 15 of 100 cases, to have repeats with no time between
    // them.
    const std::string interval = std::to_string(dice.Percent(15) ? 0 : dice.Between(50, 600));
    if (dice.Percent(30)) {
      const std::string var = QuestVar("repeats", dice.Between(1, 3));
      repeatVars.push_back(var);
      return "repeat=$" + var + ";interval=" + interval;
    }
    return "repeat=" + std::to_string(dice.Between(1, 3)) + ";interval=" + interval;
  }

  void MarkForUnlinking(const std::string& idol) {
    for (int marks = dice.Between(1, 2); marks > 0; --marks) {
      const std::string mark = dice.Percent(70) ? Add("Pedestal").name : dice.Pick(lamps);
      // The marks differ in the link's data: "Unlink" in 80 of 100 cases, and about 10 each for
      // the other letter case and for a longer word that begins the same.
      AddLink("ScriptParams", idol, mark, dice.Percent(80) ? "Unlink" : dice.Percent(50) ? "unlink" : "UnlinkLater");
      // A link from the mark back to the idol, of either of two flavors, so that there is
      // something to unlink and something to leave.
      AddLink(dice.Percent(60) ? "ControlDevice" : "ScriptParams", mark, idol);
    }
    AddItem(idol, "");
  }

  void MakeFrobInertDoor(Object& door) {
    door.door = dice.Percent(70) ? "closed" : "open";
    if (dice.Percent(50)) {
      AddToNote(door, "breakable=1");
    }
    doors.push_back(door.name);
    // Copied because the Add below may move the objects, after which `door` no longer refers to
    // anything.
    const std::string name = door.name;
    for (int shelves = dice.Between(1, 2); shelves > 0; --shelves) {
      AddLink("ScriptParams", name, Add("Shelf").name, "FrobInert");
    }
    // Declared once, however many doors the level has.
    if (level.metaproperties.empty()) {
      level.metaproperties.emplace_back("FrobInert");
    }
  }

  void ArmThePlayer(const std::string& rack) {
    // A rack is a container as well, so "put" steps and rations can fill it.
    containers.push_back(rack);
    for (int weapons = dice.Between(1, 3); weapons > 0; --weapons) {
      Object& weapon = Add("Weapon");
      weapon.archetype = dice.Pick(kWeaponKinds).name;
      AddItem(weapon.name, "Player");
    }
    if (dice.Percent(50)) {
      Object& food = Add("Ration");
      food.archetype = "Food";
      AddItem(food.name, dice.Percent(50) ? "Player" : rack);
    }
  }

  // The links along which the script at `index` relays. A relay at once
  // leads only to objects after it, or to objects that relay nothing, so
  // that every loop waits on a timer's delay.
  void Wire(std::size_t index) {
    const Scripted& from = scripted[index];
    if (!from.Relays()) {
      return;
    }
    std::vector<std::string> targets = lamps;
    for (std::size_t j = 0; j < scripted.size(); ++j) {
      // A lone timer with a long enough delay may lead anywhere, itself included. With a Chooser
      // at 0, such a Timer at 1 and a Repeater at 2, the Chooser may reach the Timer and the Timer
      // the Chooser, but the Repeater can lead back to neither; the one loop passes through the
      // Timer's delay.
      if (j > index || from.loopsBack || !scripted[j].Relays()) {
        targets.push_back(scripted[j].name);
      }
    }
    if (from.Has(Script::Validator)) {
      for (int links = dice.Between(0, 3); links > 0; --links) {
        const char* const numbers[] = {"1", "2", "3", "-5", "02"};
        // In 80 of 100 cases the number is one of the first three; otherwise it is any of the
        // five, with the negative one and the one with a leading zero.
        AddLink("ScriptParams", from.name, dice.Pick(targets), numbers[dice.Below(dice.Percent(80) ? 3 : 5)]);
      }
    }
    // A lone Validator has only its numbered links. With a second script the object goes on to get
    // ControlDevice links too.
    if (from.Has(Script::Validator) && from.scripts.size() == 1) {
      return;
    }
    // A chooser gets at least one link to choose from; the others may have none.
    const int links = from.Has(Script::Randomness) ? dice.Between(1, 3) : dice.Between(0, 2);
    for (int i = 0; i < links; ++i) {
      AddLink("ControlDevice", from.name, dice.Pick(targets));
    }
  }

  // Half the times are whole tenths of a second, which makes steps at the same moment likelier.
  // AddSteps must have set span before.
  std::int64_t SomeTime() { return dice.Percent(50) ? dice.Between(0, span / 100) * 100 : dice.Between(0, span); }

  void Step(std::int64_t at, std::vector<std::string> action) {
    // The type needs its namespace because this method has the same name.
    level.steps.push_back(generator::Step{at, std::move(action)});
  }

  std::vector<std::string> Send(const std::string& message, const std::string& to) {
    std::vector<std::string> action = {"send = " + Quoted(message), "to = " + Quoted(to)};
    if (dice.Percent(70)) {
      action.push_back("from = " + Quoted(dice.Pick(lamps)));
    }
    if (message == "Validate") {
      const char* const data[] = {"1", "2", "3", "0", "-5", "2.0", "\"2\""};
      action.push_back(std::string("data = ") + data[dice.Below(dice.Percent(80) ? 4 : 7)]);
    } else if (dice.Percent(30)) {
      const char* const data[] = {"7", "-1", "0.5", "\"text\""};
      action.push_back(std::string("data = ") + data[dice.Below(4)]);
    }
    return action;
  }

  void AddSteps() {
    // Set before the first SomeTime, which reads it.
    span = dice.Between(2000, 30000);
    if (dice.Percent(90)) {
      Step(0, {"sim = \"start\""});
    }
    for (int steps = dice.Between(6, 24); steps > 0; --steps) {
      AddStep(SomeTime());
    }
    for (const Scripted& sword : scripted) {
      if (sword.Has(Script::BloodSword) && dice.Percent(60)) {
        AddSwing(sword.name);
      }
    }
    // Steps are stored as drawn, not by time, and a swing may end after span, so the latest has to
    // be searched for.
    std::int64_t last = 0;
    for (const generator::Step& step : level.steps) {
      last = std::max(last, step.at);
    }
    level.until = last + dice.Between(0, 5000);
    const bool loops = std::any_of(scripted.begin(), scripted.end(), [](const Scripted& s) { return s.loopsBack; });
    const bool objective =
        std::any_of(scripted.begin(), scripted.end(), [](const Scripted& s) { return s.Has(Script::Objective); });
    // Past 35 minutes a TolvaneObjective locks and rolls by itself.
    if (objective && !loops && dice.Percent(40)) {
      // Gives 36 to 37.5 minutes. Levels with a loop are left out: at 200 ms a turn, 36 minutes
      // would be 10800 turns.
      level.until = 36 * 60000 + dice.Between(0, 3) * 30000;
    }
  }

  // The player takes the sword, maybe uses it from the inventory, and swings
  // it, short or long: what makes its particles, sounds and flash.
  void AddSwing(const std::string& sword) {
    const std::int64_t taken = SomeTime();
    Step(taken, {"take = " + Quoted(sword)});
    if (dice.Percent(50)) {
      Step(taken + dice.Between(10, 500), {"send = \"FrobInvBegin\"", "to = " + Quoted(sword)});
    }
    // At least 600 ms after the taking, while the use from the inventory comes at most 500 ms
    // after it, so the three keep their order.
    const std::int64_t swung = taken + dice.Between(600, 1500);
    Step(swung, {"send = \"PhysMadePhysical\"", "to = " + Quoted(sword)});
    Step(swung + dice.Between(50, 400), {"send = \"PhysMadeNonPhysical\"", "to = " + Quoted(sword)});
  }

  void AddStep(std::int64_t at) {
    // At least three scripted objects exist by now. A case that lacks what it needs breaks out of
    // the switch and ends in the ordinary message at the bottom, so each call adds exactly one
    // step.
    const Scripted& some = dice.Pick(scripted);
    switch (dice.Below(20)) {
      case 0:
        if (!items.empty()) {
          Step(at, {"take = " + Quoted(dice.Pick(items))});
          return;
        }
        break;
      case 1:
        if (!items.empty()) {
          Step(at, {"drop = " + Quoted(dice.Pick(items))});
          return;
        }
        break;
      case 2:
        if (!items.empty()) {
          Step(at, {"put = " + Quoted(dice.Pick(items)), "into = " + Quoted(dice.Pick(containers))});
          return;
        }
        break;
      case 3:
        Step(at, {"lock = " + Quoted(some.name)});
        return;
      case 4:
        Step(at, {"unlock = " + Quoted(some.name)});
        return;
      case 5:
      case 6:
        if (!doors.empty()) {
          Step(at, {std::string(dice.Percent(50) ? "open" : "close") + " = " + Quoted(dice.Pick(doors))});
          return;
        }
        break;
      case 7:
        Step(at, {"slay = " + Quoted(doors.empty() || dice.Percent(30) ? some.name : dice.Pick(doors))});
        return;
      case 8:
        if (dice.Percent(25)) {
          Step(at, {"destroy = " + Quoted(dice.Percent(50) ? some.name : dice.Pick(lamps))});
          return;
        }
        break;
      case 9:
        if (!timerVars.empty() || !repeatVars.empty()) {
          // Never picks from an empty list: without repeat variables it is a timer's, without
          // timer variables a repeat's, and a draw decides only when there are both.
          const bool timer = repeatVars.empty() || (!timerVars.empty() && dice.Percent(50));
          const std::string& var = timer ? dice.Pick(timerVars) : dice.Pick(repeatVars);
          // A delay stays at kLoopDelay or above, so a change in mid-run does not speed up a loop.
          // A repeat count may drop to 0, which no level starts with.
          const int value = timer ? dice.Between(kLoopDelay, 1500) : dice.Between(0, 3);
          Step(at, {"quest = { " + var + " = " + std::to_string(value) + " }"});
          return;
        }
        break;
      case 10:
        Step(at, {"save_reload = true"});
        return;
      case 11:
        if (dice.Percent(30)) {
          Step(at, {std::string("sim = ") + (dice.Percent(50) ? "\"stop\"" : "\"start\"")});
          return;
        }
        break;
      case 12:
        Step(at, Send("Ping", some.name));
        return;
      default:
        break;
    }
    // For an object with two scripts, one is picked first and then a message from its list, so
    // both get their turn.
    Step(at, Send(dice.Pick(MessagesFor(dice.Pick(some.scripts))), some.name));
  }

  Dice dice;
  Level level;
  std::map<std::string, int> made;  // objects made per role, for their names
  std::vector<Scripted> scripted;   // in the order relays may lead
  std::vector<std::string> lamps;
  std::vector<std::string> items;
  std::vector<std::string> containers;
  std::vector<std::string> doors;
  std::vector<std::string> timerVars;   // quest variables of timers' delays
  std::vector<std::string> repeatVars;  // quest variables of relay counts
  int span = 0;                         // the steps' times lie within it
};

}  // namespace

Level GenerateLevel(std::uint32_t seed) { return Builder(seed).Build(); }

}  // namespace generator
