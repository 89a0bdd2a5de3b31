// The small level the message-sequence target drives: all ten scripts, each
// on an object of its own, wired to each other the way levels wire them,
// with relay loops among them, the player, weapons and marked objects.
#pragma once

#include <array>
#include <cstddef>

#include "memory_engine/memory_engine.h"
#include "module/script_module.h"

// The objects by their index in FuzzWorld::objects. The first ten carry the
// scripts, so that the digits '0' to '9' of a seed name them.
enum Thing : std::size_t {
  kChooser,    // TrapRandomness
  kAlarm,      // TrapRandomTimer
  kRepeater,   // TrapRelayRepeat
  kIdol,       // UnlinkOnContained
  kDoor,       // DoorFrobInert
  kObjective,  // TolvaneObjective
  kFlashTrap,  // TrapRenderFlash
  kRack,       // TrapDisarmPlayer
  kValidator,  // TolvaneValidator
  kSword,      // BloodSword
  kPlayer,
  kPedestal,
  kLever,
  kWhiteFlash,
  kDimFlash,
  kThunder,
  kGlow,
  kDagger,
  kApple,
  kThingCount
};

struct FuzzWorld {
  FuzzWorld();

  memory_engine::Engine engine{&ScriptModuleInit};
  std::array<ObjectId, kThingCount> objects{};
  ObjectId frobInert = 0;  // the metaproperty
};
