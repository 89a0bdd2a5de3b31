/*
 * Changes properties, metaproperties and doors in the world, records the changes in the effect log
 * and notifies scripts of lock and door changes. The order is world first, log entry next, message
 * last, so a handler already finds the new state and its own delivery is logged after the cause.
 * Print touches no object and only adds an entry.
 */
#include "engine/ascii_case.h"
#include "memory_engine/core.h"

namespace memory_engine {

namespace {
constexpr char kLocked[] = "Locked";
}  // namespace

void Core::WriteProperty(ObjectId object, const std::string& property, std::optional<Value> value) {
  const bool lockProperty = EqualNoCase(property.c_str(), kLocked);
  // The lock is read before the write, since only both states together show a change: writing 1 to
  // an object that is already locked sends no message.
  const bool wasLocked = lockProperty && world.Locked(object);
  if (value) {
    world.SetProperty(object, property.c_str(), *value);
  } else {
    world.RemoveProperty(object, property.c_str());
  }
  effects.Add(PropertyChanged{object, property, value});
  if (!lockProperty) {
    return;
  }
  // A removed lock may leave the one the object inherits.
  const bool isLocked = world.Locked(object);
  if (isLocked != wasLocked) {
    Notify(object, isLocked ? "NowLocked" : "NowUnlocked");
  }
}

bool Core::AttachMetaproperty(ObjectId object, ObjectId metaproperty) {
  const bool changed = world.AttachMetaproperty(object, metaproperty);
  // An attach that changed nothing leaves no entry in the log.
  if (changed) {
    effects.Add(MetapropertyChanged{object, metaproperty, true});
  }
  return changed;
}

bool Core::DetachMetaproperty(ObjectId object, ObjectId metaproperty) {
  const bool changed = world.DetachMetaproperty(object, metaproperty);
  if (changed) {
    effects.Add(MetapropertyChanged{object, metaproperty, false});
  }
  return changed;
}

void Core::SetDoorState(ObjectId door, std::int32_t state) {
  world.SetDoorState(door, state);
  effects.Add(DoorStateChanged{door, state});
}

void Core::OpenDoor(ObjectId door) {
  // State, entry and message follow even when the door was open already.
  SetDoorState(door, kDoorOpen);
  Notify(door, "DoorOpening");
}

void Core::CloseDoor(ObjectId door) {
  SetDoorState(door, kDoorClosed);
  Notify(door, "DoorClose");
}

void Core::Print(const std::array<std::string, 8>& parts) {
  DebugPrinted printed;
  printed.parts = parts;
  for (const std::string& part : parts) {
    printed.line += part;
  }
  effects.Add(std::move(printed));
}

}  // namespace memory_engine
