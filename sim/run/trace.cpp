/*
 * Turns the engine's log of effects into trace events, one for each entry and in log order.
 * AppendEffects fills in the time, the depth and an empty set of details, then visits the entry
 * with Describe, whose overload for that effect type sets the kind, the fields that apply and the
 * readable text. Nothing is kept between calls: the caller remembers how far it has read and
 * passes that as the start of the next batch.
 */
#include "sim/run/trace.h"

#include "memory_engine/memory_engine.h"
#include "sim/level/door_states.h"
#include "sim/level/event_kinds.h"
#include "sim/level/value_text.h"
#include "sim/text/duration.h"
#include "sim/text/quoted.h"

namespace sim {

namespace {

using memory_engine::Value;
using nlohmann::ordered_json;

// " (5)" after a message name, or "" without data.
std::string DataSuffix(const Value& value) {
  // The text decides, not the type: a value that is written as nothing gets no brackets either.
  const std::string text = ValueText(value);
  return text.empty() ? std::string() : " (" + text + ")";
}

// Builds the event of one log entry.
struct Describe {
  const ObjectNames& names;
  // A reference to the caller's event, which is why the const operators below can still fill it
  // in.
  TraceEvent& event;

  std::string Label(ObjectId id) const { return names.Label(id); }

  // The message name, compared without regard to case, decides which extra fields are recorded:
  // Timer, Sim and Contained add keys to more and a detail to the text, other names add neither.
  void operator()(const memory_engine::MessageDelivered& message) const {
    event.kind = event_kind::kMessage;
    event.from = message.sender;
    event.to = message.receiver;
    event.name = message.name;
    event.data = message.data1;
    std::string detail;
    if (EqualNoCase(message.name.c_str(), "Timer")) {
      event.more["timer"] = message.timerName;
      detail = " " + Quoted(message.timerName);
    } else if (EqualNoCase(message.name.c_str(), "Sim")) {
      event.more["starting"] = message.starting != 0;
      detail = message.starting != 0 ? " start" : " stop";
    } else if (EqualNoCase(message.name.c_str(), "Contained")) {
      event.more["event"] = message.event;
      event.more["container"] = names.NameOf(message.container);
      event.more["container_id"] = message.container;
      // The detail carries a space at both ends because the container's label follows it directly.
      // A code that is neither enter nor leave is shown by its number.
      detail = (message.event == memory_engine::kContainedEnter   ? " entered "
                : message.event == memory_engine::kContainedLeave ? " left "
                                                                  : " event " + std::to_string(message.event) + " ") +
               Label(message.container);
    }
    event.text = Label(message.sender) + " -> " + Label(message.receiver) + ": " + message.name + detail +
                 DataSuffix(message.data1);
  }
  void operator()(const memory_engine::LinkCreated& link) const { Link(link, event_kind::kLinkCreated, "+ link "); }
  void operator()(const memory_engine::LinkDestroyed& link) const { Link(link, event_kind::kLinkDestroyed, "- link "); }
  // Shared by creation and destruction, which differ in kind and sign alone. Without link data,
  // event.data is left as it was and the text has no data part.
  void Link(const memory_engine::LinkEffect& link, const char* kind, const char* sign) const {
    event.kind = kind;
    event.from = link.source;
    event.to = link.dest;
    event.name = link.flavor;
    if (link.data) {
      event.data = *link.data;
    }
    event.more["link"] = link.id;
    // The std::string around "#" makes this a concatenation, since two plain char pointers cannot
    // be added. Link 12, when created, begins "+ link #12 ".
    event.text = sign + std::string("#") + std::to_string(link.id) + " " + link.flavor + " " + Label(link.source) +
                 " -> " + Label(link.dest) + (link.data ? " data " + Quoted(*link.data) : "");
  }
  void operator()(const memory_engine::PropertyChanged& change) const {
    event.kind = event_kind::kProperty;
    event.to = change.object;
    event.name = change.property;
    if (change.value) {
      event.data = *change.value;
    }
    // An absent value means the property was removed; this key says so outright, so that a reader
    // need not infer it from data that was not set.
    event.more["removed"] = !change.value.has_value();
    event.text = "property " + change.property + " of " + Label(change.object) +
                 (change.value ? " = " + ValueText(*change.value) : " removed");
  }
  void operator()(const memory_engine::MetapropertyChanged& change) const {
    event.kind = event_kind::kMetaproperty;
    event.to = change.object;
    event.name = names.NameOf(change.metaproperty);
    event.more["metaproperty_id"] = change.metaproperty;
    event.more["attached"] = change.attached;
    event.text = "metaproperty " + Label(change.metaproperty) + (change.attached ? " added to " : " removed from ") +
                 Label(change.object);
  }
  void operator()(const memory_engine::DoorStateChanged& change) const {
    event.kind = event_kind::kDoor;
    event.to = change.door;
    const char* state = NameOfDoorState(change.state);
    // The lookup can answer null for a state it has no name for, and a std::string must not be
    // assigned a null pointer.
    event.name = state != nullptr ? state : "in an unknown state";
    event.text = "door " + Label(change.door) + " is now " + event.name;
  }
  void operator()(const memory_engine::TimerScheduled& timer) const {
    event.kind = event_kind::kTimerScheduled;
    event.to = timer.receiver;
    event.name = timer.name;
    event.data = timer.data;
    // Here the key holds the numeric handle, which also appears when the timer is cancelled; in a
    // delivered Timer message the same key holds the timer's name.
    event.more["timer"] = timer.handle;
    event.more["delay"] = timer.delay;
    event.more["repeating"] = timer.repeating;
    event.text = "timer #" + std::to_string(timer.handle) + " " + Quoted(timer.name) + " for " + Label(timer.receiver) +
                 (timer.repeating ? " every " : " in ") + FormatDuration(timer.delay) + DataSuffix(timer.data);
  }
  void operator()(const memory_engine::TimerCancelled& timer) const {
    event.kind = event_kind::kTimerCancelled;
    event.to = timer.receiver;
    event.name = timer.name;
    event.more["timer"] = timer.handle;
    event.text = "timer #" + std::to_string(timer.handle) + " " + Quoted(timer.name) + " for " + Label(timer.receiver) +
                 " cancelled";
  }
  void operator()(const memory_engine::SchemaSoundStarted& sound) const {
    event.kind = event_kind::kSound;
    event.to = sound.object;
    event.name = names.NameOf(sound.schema);
    event.more["schema_id"] = sound.schema;
    event.text = "sound " + Label(sound.schema) + " plays at " + Label(sound.object);
  }
  void operator()(const memory_engine::TaggedSoundStarted& sound) const {
    event.kind = event_kind::kSound;
    event.from = sound.source;
    event.to = sound.object;
    event.name = sound.tags;
    event.more["tags"] = sound.tags;
    event.text = "sound tagged " + Quoted(sound.tags) + " plays at " + Label(sound.object) + " (source " +
                 Label(sound.source) + ")";
  }
  void operator()(const memory_engine::SoundsStopped& sounds) const {
    event.kind = event_kind::kSoundsStopped;
    event.to = sounds.object;
    event.name = sounds.schemaName;
    event.text = "sounds" + (sounds.schemaName.empty() ? std::string() : " " + Quoted(sounds.schemaName)) +
                 " stopped at " + Label(sounds.object);
  }
  void operator()(const memory_engine::CameraCalled& camera) const {
    const bool attach = camera.operation == memory_engine::CameraOperation::AttachToObject;
    event.kind = event_kind::kCamera;
    event.to = camera.object;
    event.name = attach ? "attach" : "return";
    // Both flash keys are written even when flashInForce is 0; that case shows in the text as "no
    // flash".
    event.more["flash"] = names.NameOf(camera.flashInForce);
    event.more["flash_id"] = camera.flashInForce;
    event.text = std::string("camera ") + (attach ? "attached to " : "returned to ") + Label(camera.object) +
                 (camera.flashInForce != 0 ? ", flash " + Label(camera.flashInForce) : ", no flash");
  }
  void operator()(const memory_engine::FlashShown& flash) const {
    event.kind = event_kind::kFlash;
    event.to = flash.object;
    event.text = "flash at " + Label(flash.object);
  }
  void operator()(const memory_engine::ParticlesSet& particles) const {
    event.kind = event_kind::kParticles;
    event.to = particles.group;
    event.name = particles.on != 0 ? "on" : "off";
    event.text = "particles " + Label(particles.group) + (particles.on != 0 ? " on" : " off");
  }
  void operator()(const memory_engine::DebugPrinted& debug) const {
    event.kind = event_kind::kDebug;
    event.name = debug.line;
    event.text = "debug: " + debug.line;
  }
};

}  // namespace

// Appends exactly one event for each entry from `from` to the end of the log, and nothing when
// there are no new ones. The runner's nesting check pairs entries with events by position, so
// skipping or merging entries here would break it.
void AppendEffects(const memory_engine::Engine& engine, std::size_t from, std::int32_t depthOffset,
                   const ObjectNames& names, std::vector<TraceEvent>& events) {
  for (std::size_t index = from; index < engine.EffectCount(); ++index) {
    const memory_engine::EffectContext& context = engine.EffectContextAt(index);
    TraceEvent event;
    // The entry's own time is used, since the clock may have moved on before the log is read.
    event.t = context.time;
    // With an offset of 1, a delivery at depth 0 is placed at 1 and a relay inside it at 2, one
    // level further in than the engine counted.
    event.depth = context.depth + depthOffset;
    // A default ordered_json is null; this gives events without extra keys an empty object
    // instead.
    event.more = ordered_json::object();
    // The visit needs an overload for each type the log can hold, so a new effect type has to be
    // given one in Describe.
    std::visit(Describe{names, event}, engine.EffectAt(index));
    events.push_back(std::move(event));
  }
}

}  // namespace sim
