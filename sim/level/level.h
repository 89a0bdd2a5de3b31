// A level as its file describes it: the world, the scripts on it, a timeline
// of steps and the expectations to check. Every piece remembers where in the
// file it was written, so later checks can point at it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "memory_engine/value.h"
#include "sim/text/located.h"

namespace sim {

struct PropertyDecl {
  Located<std::string> name;
  Located<memory_engine::Value> value;
};

// What an object, archetype or metaproperty is given itself, as written;
// objects inherit the scripts and properties of archetypes and
// metaproperties (sim/level/inheritance.h).
struct Carried {
  std::vector<Located<std::string>> scripts;
  std::optional<Located<std::string>> note;
  std::vector<PropertyDecl> properties;
  std::optional<Located<bool>> inheritScripts;  // false: no scripts from above it
};

struct ArchetypeDecl {
  Located<std::string> name;
  std::optional<Located<std::string>> parent;
  std::optional<Located<std::int32_t>> id;  // negative, fixed
  Carried own;
  SourcePos pos;
};

// Written in the list `metaproperties` (a name alone) or as a table.
struct MetapropertyDecl {
  Located<std::string> name;
  Carried own;
  SourcePos pos;
};

struct ObjectDecl {
  Located<std::string> name;
  std::optional<Located<std::string>> archetype;
  Carried own;
  std::optional<Located<bool>> locked;
  std::optional<Located<std::string>> door;  // "closed" or "open"
  std::vector<Located<std::string>> contains;
  std::vector<Located<std::string>> metaproperties;
  SourcePos pos;
  // Found once the level is read, from `own` and what the object inherits:
  // the scripts that run on it, each once, in the order they get messages,
  // and its design note, where that is written.
  std::vector<Located<std::string>> scripts;
  std::optional<Located<std::string>> note;
};

struct LinkDecl {
  Located<std::string> flavor;
  Located<std::string> from;
  Located<std::string> to;
  std::optional<Located<std::string>> data;
  SourcePos pos;
};

struct QuestVarDecl {
  Located<std::string> name;
  Located<std::int32_t> value;
};

// What a step does; the object names are checked against the level.
struct SimAction {
  bool starting = true;
};
struct SendAction {
  Located<std::string> message;
  Located<std::string> to;
  std::optional<Located<std::string>> from;
  std::optional<Located<memory_engine::Value>> data;
};
struct TakeAction {  // the player picks the item up
  Located<std::string> item;
};
struct DropAction {  // the item leaves whatever holds it
  Located<std::string> item;
};
struct PutAction {
  Located<std::string> item;
  Located<std::string> into;
};
struct LockAction {
  Located<std::string> object;
  bool locked = true;
};
struct DoorAction {
  Located<std::string> door;
  bool open = true;
};
struct SlayAction {
  Located<std::string> object;
};
struct DestroyAction {
  Located<std::string> object;
};
struct QuestAction {
  std::vector<QuestVarDecl> vars;
};
struct SaveReloadAction {};

using Action = std::variant<SimAction, SendAction, TakeAction, DropAction, PutAction, LockAction, DoorAction,
                            SlayAction, DestroyAction, QuestAction, SaveReloadAction>;

struct StepKind;   // sim/step_kinds.h: how the step is read, told and done
class LevelNames;  // sim/level_names.h: every name the level gives, found once

struct Step {
  Located<std::int64_t> at;  // ms
  Action action;
  SourcePos pos;
  const StepKind* kind = nullptr;
};

// When a message or debug line is expected.
struct TimeWindow {
  std::int64_t from = 0;
  std::int64_t to = 0;
};
// How many times a message or effect is expected, both bounds included.
struct CountRange {
  std::int64_t least = 0;
  std::int64_t most = 0;
};
struct Timing {
  std::optional<TimeWindow> window;  // none: any time in the run
  bool never = false;
  std::optional<CountRange> count;  // none: once or more
};

struct MessageExpectation {
  Located<std::string> message;
  Located<std::string> to;
  std::optional<Located<std::string>> from;
  std::optional<Located<memory_engine::Value>> data;
  Timing timing;
};
struct DebugExpectation {
  Located<std::string> text;  // a part of the line
  Timing timing;
};
// Something the scripts made happen that is not a message: a sound, a
// flash, a timer scheduled, a link made, ...
struct EffectExpectation {
  Located<std::string> kind;                   // a trace event kind, e.g. "flash"
  std::optional<Located<std::string>> object;  // where it happened
  std::optional<Located<std::string>> name;    // the event's name, e.g. sound tags
  Timing timing;
  // A link's source and destination (`object` is either end of a link).
  std::optional<Located<std::string>> from;
  std::optional<Located<std::string>> to;
};

// State checks, made at one moment of the run.
struct DoorCheck {
  Located<std::string> door;
  Located<std::string> state;  // closed, open, closing, opening
};
struct LockedCheck {
  Located<std::string> object;
  bool locked = true;
};
struct LinkCheck {
  Located<std::string> flavor;
  Located<std::string> from;
  Located<std::string> to;
  std::optional<Located<std::string>> data;
  bool exists = true;
};
struct ContainsCheck {
  Located<std::string> container;
  Located<std::string> item;
  bool exists = true;
};
struct PropertyCheck {
  Located<std::string> object;
  Located<std::string> property;
  std::optional<Located<memory_engine::Value>> value;  // none: the property is absent
};
struct MetapropertyCheck {
  Located<std::string> object;
  Located<std::string> metaproperty;
  bool exists = true;
};
struct StoredCheck {
  Located<std::string> object;
  Located<std::string> className;
  Located<std::string> variable;
  std::optional<Located<std::int32_t>> value;  // none: nothing is stored
};

using StateCheck =
    std::variant<DoorCheck, LockedCheck, LinkCheck, ContainsCheck, PropertyCheck, MetapropertyCheck, StoredCheck>;

struct StateExpectation {
  std::optional<std::int64_t> at;  // none: at the end of the run
  StateCheck check;
};

using Expected = std::variant<MessageExpectation, DebugExpectation, EffectExpectation, StateExpectation>;

// The share of a sweep's runs an expectation should hold in, in hundredths
// of a percent: a range, or one share (least == most).
struct ShareRange {
  std::int32_t least = 0;
  std::int32_t most = 0;
  bool single = false;
};

struct Expectation {
  Expected what;
  SourcePos pos;
  std::optional<ShareRange> rate;  // for sweeps only; a run ignores it
};

struct Level {
  std::string file;
  std::string source;  // the file's text, for pointing inside its strings
  std::optional<std::uint32_t> seed;
  std::optional<std::int64_t> until;
  std::vector<QuestVarDecl> quest;
  std::vector<MetapropertyDecl> metaproperties;  // declared without an object that carries them
  std::vector<ArchetypeDecl> archetypes;
  std::vector<ObjectDecl> objects;
  std::vector<LinkDecl> links;
  std::vector<Step> steps;
  std::vector<Expectation> expectations;
  // Found when the file is read; shared by copies, which keep the names.
  std::shared_ptr<const LevelNames> names;
};

}  // namespace sim
