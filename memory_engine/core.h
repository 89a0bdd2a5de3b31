// The engine's inner state and the operations that cross several parts of it
// (a property write that locks, a containment change that is a link and a
// message). The Engine facade, the script manager and the services all work
// through it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "memory_engine/call_log.h"
#include "memory_engine/data_store.h"
#include "memory_engine/effect_log.h"
#include "memory_engine/link_table.h"
#include "memory_engine/memory_engine.h"
#include "memory_engine/random_source.h"
#include "memory_engine/script_manager.h"
#include "memory_engine/script_roster.h"
#include "memory_engine/service_objects.h"
#include "memory_engine/service_registry.h"
#include "memory_engine/timer_queue.h"
#include "memory_engine/tracking_allocator.h"
#include "memory_engine/world.h"

namespace memory_engine {

class Core {
public:
  explicit Core(ModuleEntry entry);
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;

  void Problem(std::string text) { problems.push_back(std::move(text)); }
  // The module presets every out value before it calls; the operation is
  // named when one arrives holding anything else.
  void ExpectPreset(bool preset, const char* operation);

  // Delivery (core_delivery.cpp).
  // Answers 0 when some instance answered 0, else 1; each instance's answer
  // goes to `answers` when given.
  std::int32_t Deliver(sScrMsg& message, cScrValue* reply, std::vector<std::int32_t>* answers = nullptr);
  Delivery Send(const Message& message);
  // Send for a caller that needs the answer only: nothing is kept for it.
  std::int32_t Post(const Message& message);
  // A plain message from the engine (sender 0, no data).
  void Notify(ObjectId to, const char* name);

  // Timers (core_timers.cpp).
  std::int32_t Schedule(ObjectId receiver, const std::string& name, std::int32_t delay, bool repeating, Value data);
  bool CancelTimer(std::int32_t handle);
  void Advance(std::int64_t ms);

  // Objects and properties (core_world.cpp).
  void WriteProperty(ObjectId object, const std::string& property, std::optional<Value> value);
  bool AttachMetaproperty(ObjectId object, ObjectId metaproperty);
  bool DetachMetaproperty(ObjectId object, ObjectId metaproperty);
  void SetDoorState(ObjectId door, std::int32_t state);
  void OpenDoor(ObjectId door);
  void CloseDoor(ObjectId door);
  void Print(const std::array<std::string, 8>& parts);

  // Links (core_links.cpp).
  LinkId CreateLink(std::int32_t flavor, ObjectId from, ObjectId to, std::optional<std::string> data);
  bool DestroyLink(LinkId link);
  LinkInfo InfoOf(const StoredLink& link) const;
  ILinkCursor* OpenCursor(std::int32_t flavor, ObjectId from, ObjectId to);
  std::int32_t SendAlongLinks(ObjectId from, const char* message, std::int32_t flavor, const Value& data);
  // The destination of the "RenderFlash" link of the object's archetype.
  ObjectId FlashInForce(ObjectId object) const;

  // Containment (core_containment.cpp).
  void PutInto(ObjectId item, ObjectId container);
  void TakeOut(ObjectId item, ObjectId container);
  void TransferContents(ObjectId from, ObjectId to);
  std::vector<ObjectId> Contents(ObjectId container) const;
  ObjectId ContainerOf(ObjectId item) const;

  TrackingAllocator allocator;
  CallLog calls;
  std::int64_t now = 0;
  EffectLog effects{now};
  std::vector<std::string> problems;
  DataStore store;
  World world;
  LinkTable links;
  TimerQueue timers;
  RandomSource random;
  std::int32_t liveCursors = 0;
  // Deliveries nest at most this deep below the outermost (0: no limit).
  // The first one refused for it is kept, and no delivery is made after it.
  std::int32_t nestingLimit = 0;
  std::optional<MessageDelivered> refusedTooDeep;
  bool nullCursors = false;  // ListLinks answers no cursor
  // CurrentLink answers records with these ends 0.
  bool recordsWithoutSource = false;
  bool recordsWithoutDest = false;

  LinkService linkService{*this};
  LinkToolsService linkToolsService{*this};
  ObjectService objectService{*this};
  PropertyService propertyService{*this};
  QuestService questService{*this};
  DataService dataService{*this};
  LockService lockService{*this};
  DoorService doorService{*this};
  ContainService containService{*this};
  CameraService cameraService{*this};
  TraitManager traitManager{*this};
  SoundService soundService{*this};
  PowerupsService powerupsService{*this};
  ParticleService particleService{*this};
  DebugPrintService debugPrintService{*this};
  ServiceRegistry registry;
  ScriptManager host{*this};
  // Last, so that instances go before the services they may still call.
  ScriptRoster roster;
};

}  // namespace memory_engine
