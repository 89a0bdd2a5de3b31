// What happened in the engine's world, in the order it happened.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/services.h"
#include "memory_engine/value.h"

namespace memory_engine {

// Logged when delivery starts, so a nested delivery follows the one that
// caused it; the answers are filled in when it ends.
struct MessageDelivered {
  ObjectId sender = 0;
  ObjectId receiver = 0;
  std::string name;
  std::int32_t time = 0;
  Value data1, data2, data3;
  std::int32_t starting = 0;          // "Sim"
  std::string timerName;              // "Timer"
  std::int32_t event = 0;             // "Contained"
  ObjectId container = 0;             // "Contained"
  std::string queriedName;            // "ScriptPtrQuery"
  std::vector<std::int32_t> answers;  // one per script instance on the receiver, in attach order
  Value reply;                        // the reply value after delivery
};

// The link as it was when it was made or destroyed.
struct LinkEffect {
  LinkId id = 0;
  std::string flavor;
  ObjectId source = 0;
  ObjectId dest = 0;
  std::optional<std::string> data;
};

struct LinkCreated : LinkEffect {};
struct LinkDestroyed : LinkEffect {};

struct PropertyChanged {
  ObjectId object = 0;
  std::string property;
  std::optional<Value> value;  // nullopt: the property was removed
};

struct MetapropertyChanged {
  ObjectId object = 0;
  ObjectId metaproperty = 0;
  bool attached = false;
};

struct DoorStateChanged {
  ObjectId door = 0;
  std::int32_t state = 0;
};

struct TimerScheduled {
  std::int32_t handle = 0;
  ObjectId receiver = 0;
  std::string name;
  std::int32_t delay = 0;
  bool repeating = false;
  Value data;
};

struct TimerCancelled {
  std::int32_t handle = 0;
  ObjectId receiver = 0;
  std::string name;
};

struct SchemaSoundStarted {
  ObjectId object = 0;
  ObjectId schema = 0;
  std::int32_t arg = 0;
};

struct TaggedSoundStarted {
  ObjectId object = 0;
  std::string tags;
  ObjectId source = 0;
  std::array<std::int32_t, 3> args{};
};

struct SoundsStopped {
  ObjectId object = 0;
  std::string schemaName;
  std::int32_t arg = 0;
};

enum class CameraOperation { AttachToObject, ReturnToObject };

struct CameraCalled {
  CameraOperation operation = CameraOperation::AttachToObject;
  ObjectId object = 0;
  // The destination of the "RenderFlash" link of the object's archetype at
  // the moment of the call: the flash the engine would show; 0 when none.
  ObjectId flashInForce = 0;
};

struct FlashShown {
  ObjectId object = 0;
};

struct ParticlesSet {
  ObjectId group = 0;
  std::int32_t on = 0;
};

struct DebugPrinted {
  std::string line;                  // the eight parts one after the other
  std::array<std::string, 8> parts;  // a null part is ""
};

using Effect = std::variant<MessageDelivered, LinkCreated, LinkDestroyed, PropertyChanged, MetapropertyChanged,
                            DoorStateChanged, TimerScheduled, TimerCancelled, SchemaSoundStarted, TaggedSoundStarted,
                            SoundsStopped, CameraCalled, FlashShown, ParticlesSet, DebugPrinted>;

// When an entry was logged, and how many deliveries it was nested in: an
// entry logged while a message's handlers run sits one level below it.
struct EffectContext {
  std::int64_t time = 0;
  std::int32_t depth = 0;
};

}  // namespace memory_engine
