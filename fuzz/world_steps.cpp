/*
 * Turns the bytes of a fuzzer input into changes to the small world, one step per call of RunStep.
 * A letter picks the kind of step, and the bytes after it pick objects and table entries, which go
 * straight to the engine. Nothing is kept here between steps: what one leaves behind for the next
 * lives in the world and its engine. The order and length of the tables are part of what a seed
 * means, so moving or adding entries changes what existing inputs do. The step's name goes back to
 * the caller for its failure report.
 */
#include "fuzz/world_steps.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using memory_engine::Engine;
using memory_engine::Message;
using memory_engine::Value;
using memory_engine::Vector3;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Every message some script takes, one in another letter case, and others.
const char* const kMessageNames[] = {"TurnOn",
                                     "TurnOff",
                                     "BeginScript",
                                     "Timer",
                                     "Sim",
                                     "NowLocked",
                                     "NowUnlocked",
                                     "Contained",
                                     "DoorOpening",
                                     "DoorClose",
                                     "Slain",
                                     "Destroy",
                                     "FrobInvBegin",
                                     "InvDeSelect",
                                     "PhysMadePhysical",
                                     "PhysMadeNonPhysical",
                                     "Validate",
                                     "ScriptPtrQuery",
                                     "turnon",
                                     "EndScript",
                                     "",
                                     "FrobWorldEnd"};
const char* const kTimerNames[] = {"TurnOn",        "TurnOff", "Repeat", "EnoughAlready",
                                   "ItsComingToMe", "",        "repeat", "Other"};
const char* const kScriptNames[] = {"TrapRandomness",
                                    "TrapRandomTimer",
                                    "TrapRelayRepeat",
                                    "UnlinkOnContained",
                                    "DoorFrobInert",
                                    "TolvaneObjective",
                                    "TrapRenderFlash",
                                    "TrapDisarmPlayer",
                                    "TolvaneValidator",
                                    "BloodSword",
                                    "",
                                    "NoSuchScript"};
// The alarm is the only TrapRandomTimer, and its delays stay positive: one
// whose relays come back to it with no delay re-arms at the same instant,
// which the in-memory engine repeats 10000 times before it gives up. That is
// slow, and nobody's fault (the game would fire it once a frame). Queued
// random results still give it delays of 0 and less, once each.
const char* const kAttachable[] = {
    "TrapRandomness",  "TrapRelayRepeat",  "UnlinkOnContained", "DoorFrobInert", "TolvaneObjective",
    "TrapRenderFlash", "TrapDisarmPlayer", "TolvaneValidator",  "BloodSword",    "",
    "NoSuchScript"};
const std::int32_t kContainedEvents[] = {memory_engine::kContainedEnter, memory_engine::kContainedLeave, 0, 1, -1};

const std::int32_t kInts[] = {0, 1, 2, -1, 3, INT32_MIN, INT32_MAX, 100};
const float kFloats[] = {0.0F, 0.5F, -1.0F, 2.0F, 1e30F, kNaN, kInfinity};
const char* const kTexts[] = {
    "", "abc", "Unlink", "FrobInert", "0", "1", "a text longer than the short ones, a text longer than the short ones"};
const Vector3 kVectors[] = {{0, 0, 0}, {1, 2, 3}, {kNaN, kInfinity, -0.0F}};

// Random results as the scripts would never draw them, and as they would.
const std::int32_t kQueuedInts[] = {0, 1, 2, -1, 3, 1000, INT32_MIN, INT32_MAX, 10, 5};
const float kQueuedReals[] = {0.0F, 0.99F, 0.5F, 0.2F, -1.0F, 1.0F, 2.0F, kNaN, kInfinity};

const std::int64_t kAdvances[] = {0, 1, 5, 10, 50, 100, 119, 120, 500, 1000, 30000};
// The calls made are checked only between slices, so a smaller slice stops a runaway sequence
// sooner and a larger one lets more calls through. An advance of 30000 takes up to 3000 slices.
constexpr std::int64_t kAdvanceSlice = 10;

const char* const kNotes[] = {"",
                              "repeat=1",
                              "repeat=3;interval=0",
                              "repeat=2;interval=100",
                              "repeat=$delay;interval=$delay",
                              "breakable=1",
                              "noflash=1",
                              "=5",
                              "breakable=$noflash;noflash=$noflash",
                              "REPEAT='4';interval=\"-20\""};
// RunStep gives these to the alarm alone and kNotes to every other object. Among them are a range
// the wrong way round (50 to 10), one that starts below 0, and a name cut short ("max").
const char* const kAlarmNotes[] = {
    "min_time=10;max_time=$delay", "min_time=1;max_time=1", "min_time=50;max_time=10",
    "min_time=-10;max_time=10",    "MIN_TIME=5;max=9",      "min_time='3';max_time=\"$delay\";=1"};
// Values for the quest variable "delay", which the alarm's notes use as max_time. They stay above
// 0 for the reason given at kAttachable.
const std::int32_t kDelays[] = {1, 50, 1000, INT32_MAX};
const std::int32_t kFlags[] = {0, 1, -1, INT32_MIN};

const char* const kFlavors[] = {"ControlDevice",    "ScriptParams", "Contains",   "ParticleAttachement",
                                "SoundDescription", "RenderFlash",  "OtherFlavor"};
// nullptr makes a link without data, which is not the same as a link whose data is the empty text.
const char* const kLinkData[] = {nullptr, "", "0", "1", "2", "-1", "Unlink", "unlink", "FrobInert", "FROBINERT"};

// Withdraw and Restore are templates on the service's interface, which an input byte cannot choose
// at run time. Each entry therefore holds the two calls for one interface as plain function
// pointers.
struct ServiceSwitch {
  void (*withdraw)(Engine& engine, std::int32_t answersFirst);
  void (*restore)(Engine& engine);
};

// The lambdas capture nothing, as only such lambdas convert to function pointers; the engine is
// passed in at each call instead.
template <class I>
ServiceSwitch SwitchOf() {
  return {[](Engine& engine, std::int32_t answersFirst) { engine.Withdraw<I>(answersFirst); },
          [](Engine& engine) { engine.Restore<I>(); }};
}

// Withdrawing and restoring pick from this one table, so the same byte names the same service in
// both: '0' is ILinkSrv and ':' (10 past '0') is ITraitManager.
const ServiceSwitch kServices[] = {SwitchOf<ILinkSrv>(),         SwitchOf<ILinkToolsSrv>(), SwitchOf<IObjectSrv>(),
                                   SwitchOf<IPropertySrv>(),     SwitchOf<IQuestSrv>(),     SwitchOf<IDataSrv>(),
                                   SwitchOf<ILockSrv>(),         SwitchOf<IDoorSrv>(),      SwitchOf<IContainSrv>(),
                                   SwitchOf<ICameraSrv>(),       SwitchOf<ITraitManager>(), SwitchOf<ISoundScrSrv>(),
                                   SwitchOf<IDarkPowerupsSrv>(), SwitchOf<IPGroupSrv>(),    SwitchOf<IDebugPrintSrv>()};

// Bytes past the last object wrap around. An input that has ended reads as byte 0, which counts as
// 208 from '0', and 208 % 19 is 18: the apple, not the first object.
ObjectId ReadObject(FuzzWorld& world, InputBytes& input) { return world.objects[input.Choice(kThingCount)]; }

// As ReadObject, with one more choice: 0, the engine or no object.
ObjectId ReadObjectOrNone(FuzzWorld& world, InputBytes& input) {
  // The extra choice is 19, the byte 'C'; ReadObject would wrap the same byte to the chooser.
  const std::size_t choice = input.Choice(kThingCount + 1);
  return choice < kThingCount ? world.objects[choice] : 0;
}

// Unlike Pick this reads no input, so one byte already read can serve several tables of different
// lengths.
template <class T, std::size_t N>
const T& Entry(const T (&table)[N], std::size_t index) {
  return table[index % N];
}

// A kind and an entry of its table, two bytes whatever the kind.
Value ReadValue(InputBytes& input) {
  const std::size_t kind = input.Choice(5);
  // A choice among 256 keeps the whole byte, and Entry then wraps it to the length of the table
  // the kind calls for.
  const std::size_t index = input.Choice(256);
  switch (kind) {
    case 0:
      return {};
    case 1:
      return Entry(kInts, index);
    case 2:
      return Entry(kFloats, index);
    case 3:
      return std::string(Entry(kTexts, index));
    default:
      return Entry(kVectors, index);
  }
}

void SendMessage(FuzzWorld& world, InputBytes& input) {
  Message message;
  message.to = ReadObjectOrNone(world, input);
  message.from = ReadObjectOrNone(world, input);
  message.name = input.Pick(kMessageNames);
  message.data1 = ReadValue(input);
  // One byte for the fields of every kind of message; only the kind's own count.
  const std::size_t extra = input.Choice(256);
  // The byte '3', for example, gives starting 1, the timer name "EnoughAlready", the event 1 and
  // the queried name "UnlinkOnContained".
  message.starting = static_cast<std::int32_t>(extra & 1U);
  message.timerName = Entry(kTimerNames, extra);
  message.event = Entry(kContainedEvents, extra);
  message.container = message.from;
  message.queriedName = Entry(kScriptNames, extra);
  world.engine.Send(message);
}

// The object need not be the door: any of them can be picked, so the engine is also asked to open
// or close things like the apple.
void ChangeDoor(FuzzWorld& world, InputBytes& input) {
  const ObjectId door = ReadObject(world, input);
  switch (input.Choice(4)) {
    case 0:
      world.engine.OpenDoor(door);
      break;
    case 1:
      world.engine.CloseDoor(door);
      break;
    case 2:
      world.engine.SetDoorState(door, memory_engine::kDoorOpening);
      break;
    default:
      world.engine.SetDoorState(door, memory_engine::kDoorClosing);
      break;
  }
}

// Each read has a statement of its own because C++ leaves the order of evaluating arguments open:
// inside one call, the same input could make different links under different compilers.
void MakeLink(FuzzWorld& world, InputBytes& input) {
  const char* flavor = input.Pick(kFlavors);
  const ObjectId from = ReadObject(world, input);
  const ObjectId to = ReadObject(world, input);
  const char* data = input.Pick(kLinkData);
  // A null pointer must not reach the std::string constructor, so it becomes std::nullopt here.
  world.engine.CreateLink(flavor, from, to, data != nullptr ? std::optional<std::string>(data) : std::nullopt);
}

void DestroyLink(FuzzWorld& world, InputBytes& input) {
  const auto links = world.engine.Links();
  // The byte is read even when there is no link to destroy, so the step takes the same number of
  // bytes whatever the world holds, and the steps after it are read alike.
  const std::size_t which = input.Choice(256);
  if (!links.empty()) {
    // Picked by place in the list, not by id: with five links the byte '7' destroys links[2].
    world.engine.DestroyLink(links[which % links.size()].id);
  }
}

// In slices, which deliver the same timers in the same order as one advance.
// False when it stopped early: the clock is stuck (timers re-arm without
// delay) or the sequence has used its calls.
bool AdvanceWithinCalls(Engine& engine, std::int64_t ms) {
  std::int64_t left = ms;
  // The body runs at least once, so an advance of 0 still reaches the engine. One of 119 runs as
  // eleven slices of 10 and one of 9.
  do {
    const std::int64_t slice = std::min(left, kAdvanceSlice);
    try {
      engine.Advance(slice);
    } catch (const std::runtime_error&) {
      return false;
    }
    left -= slice;
  } while (left > 0 && engine.CallsMade() <= kCallsPerSequence);
  // If the calls run out during the last slice, nothing is left and the answer is still true; the
  // fuzz loop compares the count itself after each step.
  return left == 0;
}

// Each call sets all three switches anew, so mode 0 turns off whatever an earlier step turned on,
// and only mode 4 sets both of the record switches.
void SetCursorAnswers(FuzzWorld& world, InputBytes& input) {
  const std::size_t mode = input.Choice(5);
  world.engine.AnswerNullCursors(mode == 1);
  world.engine.AnswerRecordsWithoutEnds(mode == 2 || mode == 4, mode == 3 || mode == 4);
}

}  // namespace

// Reads one step and carries it out. The seed "l41" locks the door: 'l' is the step, '4' the
// object and '1' an odd byte. Letter case matters, as 'a' advances the clock and 'A' attaches a
// script. A byte that names no step is used up and changes nothing, so the input can go on after
// it.
StepDone RunStep(FuzzWorld& world, InputBytes& input) {
  Engine& engine = world.engine;
  switch (input.Byte()) {
    case 'm':
      SendMessage(world, input);
      return {"message"};
    case 'a':
      // The answer is turned round: an advance that stopped early reports the world as stopped,
      // which ends the sequence.
      return {"advance", !AdvanceWithinCalls(engine, input.Pick(kAdvances))};
    case 'l': {
      const ObjectId object = ReadObject(world, input);
      // Only the lowest bit counts: '0' is even and unlocks, '1' is odd and locks. An input that
      // has ended unlocks.
      engine.SetLocked(object, (input.Byte() & 1) != 0);
      return {"lock"};
    }
    case 'd':
      ChangeDoor(world, input);
      return {"door"};
    case 'p': {
      // The item is read before the call so that it always comes first in the input, then what it
      // is put into.
      const ObjectId item = ReadObject(world, input);
      engine.PutInto(item, ReadObject(world, input));
      return {"put into"};
    }
    case 't':
      engine.TakeOut(ReadObject(world, input));
      return {"take out"};
    case 'x': {
      const ObjectId from = ReadObject(world, input);
      engine.TransferContents(from, ReadObject(world, input));
      return {"transfer"};
    }
    case 'n': {
      const ObjectId object = ReadObject(world, input);
      engine.SetDesignNote(object, object == world.objects[kAlarm] ? input.Pick(kAlarmNotes) : input.Pick(kNotes));
      return {"note"};
    }
    case 'q':
      if ((input.Byte() & 1) == 0) {
        engine.SetQuestVar("delay", input.Pick(kDelays));
      } else {
        engine.SetQuestVar("noflash", input.Pick(kFlags));
      }
      return {"quest variable"};
    case 'k':
      MakeLink(world, input);
      return {"link"};
    case 'u':
      DestroyLink(world, input);
      return {"unlink"};
    case 'A': {
      const ObjectId object = ReadObject(world, input);
      engine.Attach(object, input.Pick(kAttachable));
      return {"attach"};
    }
    case 'M': {
      const ObjectId object = ReadObject(world, input);
      if ((input.Byte() & 1) != 0) {
        engine.AttachMetaproperty(object, world.frobInert);
      } else {
        engine.DetachMetaproperty(object, world.frobInert);
      }
      return {"metaproperty"};
    }
    case 'w': {
      const ServiceSwitch& service = input.Pick(kServices);
      // The argument is 0 to 3, read after the service.
      service.withdraw(engine, static_cast<std::int32_t>(input.Choice(4)));
      return {"withdraw"};
    }
    case 'r':
      // Nothing ties this to an earlier withdrawal: the service picked may be one still in place.
      input.Pick(kServices).restore(engine);
      return {"restore"};
    case 'f':
      // Adding 1 makes the argument 1 to 8, never 0.
      engine.Allocator().FailAllocation(1 + input.Choice(8));
      return {"fail allocation"};
    case 'i':
      engine.QueueRandomInt(input.Pick(kQueuedInts));
      return {"queue int"};
    case 'e':
      engine.QueueRandomReal(input.Pick(kQueuedReals));
      return {"queue real"};
    case 'c':
      SetCursorAnswers(world, input);
      return {"cursor answers"};
    case 's':
      engine.SaveAndReload();
      return {"save and reload"};
    default:
      return {"nothing"};
  }
}
