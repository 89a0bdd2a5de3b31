// The in-memory host engine: a strict stand-in for the game engine on which
// every native test of the module runs.
//
// What it promises:
// - Loading: the constructor calls the module's entry (ScriptModuleInit)
//   ("tolvane", host, 0, allocator, &module) and walks the class table with FirstClassEntry and
//   NextClassEntry. Attach() builds one instance per (object, script name)
//   through the row's factory; the engine owns the factory's reference and
//   releases every instance, latest attached first, on SaveAndReload(),
//   ReleaseScripts() and destruction. Test scripts may be added as extra rows
//   with RegisterClass().
// - Delivery: a message goes to every instance on the receiver, in attach
//   order, through IScript::HandleMessage with host word 0, also after an
//   instance answered 0. IScriptHost::DeliverMessage delivers synchronously
//   (nested deliveries work) and passes the caller's reply value through.
//   Records the engine builds itself carry time = Now(); their sender is 0
//   (the engine) unless a test or SendAlongLinks says otherwise; string and
//   vector data are blocks of the engine allocator, freed when delivery ends.
//   The answer of a delivery is 0 when some instance answered 0, else 1.
// - Timers: a virtual clock in ms that only Advance() moves. Handles are
//   unique and nonzero for the engine's life. Due timers arrive as "Timer"
//   (sScrTimerMsg, sender 0, timerName the scheduled name, data1 a copy of the
//   data) in due-time order, ties in the order they were (re)armed; the clock
//   reads the due time during each delivery. A delay <= 0 is due at once and
//   arrives at the next Advance (Advance(0) included); a repeating timer with
//   a period <= 0 repeats every 1 ms. CancelTimer of a handle that fired or
//   was cancelled does nothing; of one never issued (0, negative, beyond the
//   last) it is a problem. ScheduleMessage with a repeat flag other than 0 or
//   1, or with null data, is a problem.
// - Data store: keyed by (object id, class-name text, variable-name text)
//   compared by content. WriteDatum stores a copy; ReadDatum writes a fresh
//   copy into the caller's value (a string or vector block of the engine
//   allocator that the caller then owns) and leaves the value untouched when
//   nothing is stored. The store survives SaveAndReload().
// - Out values: the module presets each before the call, and one that arrives
//   otherwise is a problem ("<Interface>::<Operation>: out value not
//   preset"): the values of ReadDatum and ReadProperty integer 0 or empty;
//   ListLinks's cursor null; the ids and flags of FindLink, CreateLink,
//   FindNamed, TestMetaproperty, DescendsFrom and the sound results 0.
// - Allocator: every block is tracked; leaks, frees of unknown or freed blocks
//   and failed allocations chosen by the test (FailAllocation) are visible.
// - Services: each service of engine/services.h and IDebugPrintSrv is its own
//   reference-counted object, answered by QueryService (ITraitManager only by
//   QueryInterface on the script manager). Withdraw<I>() makes one missing:
//   QueryService answers null, QueryInterface E_NOINTERFACE and null.
//   Withdraw<I>(n) lets it answer n more requests first, to fail a handler
//   part way through; Restore<I>() offers it again either way.
//   OutstandingReferences() counts every reference handed out and not given
//   back (services, cursors, the script manager, the allocator).
// - World: objects with positive ids, archetypes and metaproperties with
//   negative ids; names (FindNamed); DescendsFrom holds for the object itself,
//   its archetype chain and the metaproperties on any of them. Properties by
//   name with any value ("DesignNote" a string, "Locked" an integer); an
//   object without a property of its own has its metaproperties' (in the
//   order attached), else its archetype chain's, nearest first, each of those
//   inheriting likewise: HasProperty, ReadProperty, TestLocked and
//   Property() answer so, WriteProperty writes the object's own;
//   ReadProperty hands out strings as allocator blocks the caller frees. A
//   change of "Locked" between zero and nonzero, by WriteProperty or by the
//   test, delivers "NowLocked" or "NowUnlocked" to the object (sender 0).
// - Links: ids from 1 up, never reused; flavors by case-insensitive name with
//   ids from 1 up. The flavors the scripts use are known from the start
//   (kStandardFlavors, in that order); a test makes more with DefineFlavor or
//   CreateLink; FlavorId of an unknown or null name answers 0, which queries
//   read as "any flavor", and is a problem. ListLinks snapshots the matching
//   links in id order (or, after AnswerNullCursors(true), answers null); its
//   cursor skips links destroyed after the snapshot, still answers the id and
//   record of a current link destroyed during the walk (its data then null),
//   and does not see links made after the snapshot. FindLink answers the
//   lowest matching id. SendAlongLinks (flavor 0 any) delivers the message
//   from the source along each matching link, data1 a copy of the value, and
//   answers the number of messages sent; null data is a problem.
//   After AnswerRecordsWithoutEnds, cursor records come with those ends 0.
// - Doors: a state code per object, 0 closed (the default), 1 open, 2
//   closing, 3 opening. OpenDoor sets 1 and delivers "DoorOpening"; CloseDoor
//   sets 0 and delivers "DoorClose".
// - Containment: "Contains" links from container to item. An item entering a
//   container receives "Contained" with event 2 (kContainedEnter) and that
//   container; leaving one, event 3 (kContainedLeave) and the container it
//   left. PutInto first takes the item out of any other container and does
//   nothing when it is already there; TakeOut with container 0 takes it out of
//   whichever holds it; TransferContents moves every item, in link order.
// - Random numbers: queued results come first, exactly as queued (even
//   outside the bounds); otherwise a seeded generator. DrawRandomInt includes
//   both bounds and answers low when low > high; DrawRandomReal lies in [0, 1).
//   Queued results never drawn are counted by UnusedQueuedDraws(), and the
//   test fixture fails a test that leaves any.
// - Logs: every call into the engine is in Calls() ("Interface::Operation"
//   with its arguments; AddRef and Release of services and cursors, and the
//   name of the service asked for by QueryService, included); everything that
//   changed or was shown is in Effects(), whether the module or the test did
//   it. Both are kept from the start; KeepCalls(false) and KeepEffects(false)
//   stop adding to them (what they hold stays) for long runs that do not read
//   them, and true resumes.
// - Reload: SaveAndReload() releases every instance and builds them again from
//   the class table, over the same store, world and timers. "BeginScript" is
//   not sent; a test sends it if it wants.
// - Debug output: a null part address or a null text is a problem (the engine
//   would crash on it); the part reads as "".
// - Misuse the engine can see (over-release, a cursor read past its end,
//   allocator misuse, and the cases above) is collected in Problems();
//   ClearProblems() forgets them once a test has checked them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/interface_ids.h"
#include "engine/script_host.h"
#include "engine/script_module.h"
#include "engine/services.h"
#include "memory_engine/call_log.h"
#include "memory_engine/effect_log.h"
#include "memory_engine/effects.h"
#include "memory_engine/imbalance.h"
#include "memory_engine/module_entry.h"
#include "memory_engine/timer_queue.h"
#include "memory_engine/tracking_allocator.h"
#include "memory_engine/value.h"

namespace memory_engine {

constexpr std::int32_t kDoorClosed = 0;
constexpr std::int32_t kDoorOpen = 1;
constexpr std::int32_t kDoorClosing = 2;
constexpr std::int32_t kDoorOpening = 3;

constexpr std::int32_t kContainedEnter = 2;
constexpr std::int32_t kContainedLeave = 3;

// Known flavors, with ids 1, 2, ... in this order.
constexpr const char* kStandardFlavors[] = {"ControlDevice",       "ScriptParams",     "Contains",
                                            "ParticleAttachement", "SoundDescription", "RenderFlash"};

// A message a test sends. The kind's extra fields are used when the name is
// that kind's ("Sim", "Timer", "Contained", "ScriptPtrQuery", any case).
struct Message {
  Message() = default;
  Message(std::string name, ObjectId to, ObjectId from = 0) : name(std::move(name)), to(to), from(from) {}

  std::string name;
  ObjectId to = 0;
  ObjectId from = 0;
  Value data1, data2, data3;
  std::optional<std::int32_t> time;  // default: Now()
  std::int32_t starting = 0;         // "Sim"
  std::string timerName;             // "Timer"
  std::int32_t event = 0;            // "Contained"
  ObjectId container = 0;            // "Contained"
  std::string queriedName;           // "ScriptPtrQuery"
};

struct Delivery {
  // 0 when some instance answered 0, else 1 (also when the receiver has none).
  std::int32_t answer = 1;
  std::vector<std::int32_t> answers;  // per instance, in attach order
  Value reply;
  void* queriedPointer = nullptr;  // what "ScriptPtrQuery" wrote into its result slot
};

struct LinkInfo {
  LinkId id = 0;
  std::int32_t flavorId = 0;
  std::string flavor;
  ObjectId source = 0;
  ObjectId dest = 0;
  std::optional<std::string> data;
};

class Core;

class Engine {
public:
  // Loads the module through its export: &ScriptModuleInit where the program
  // links the module, the loaded library's export in the Windows build.
  explicit Engine(ModuleEntry entry);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- the module ---
  const char* ModuleName() const;               // as GetModuleName answered
  std::vector<std::string> ClassNames() const;  // rows walked, extra rows last
  void RegisterClass(const std::string& scriptName, ScriptFactory factory);
  // Builds the instance (or answers the one already there); null when there
  // is no such class or the factory answered null.
  IScript* Attach(ObjectId object, const std::string& scriptName);
  IScript* Instance(ObjectId object, const std::string& scriptName) const;
  std::vector<std::string> ScriptsOn(ObjectId object) const;
  void SaveAndReload();
  void ReleaseScripts();
  IScriptHost& Host();

  // --- messages ---
  Delivery Send(const Message& message);
  std::int32_t Send(ObjectId to, const std::string& name, Value data1 = {}, ObjectId from = 0);
  std::int32_t SendSim(ObjectId to, bool starting);
  std::int32_t SendTimer(ObjectId to, const std::string& timerName, Value data1 = {});
  std::int32_t SendContained(ObjectId to, std::int32_t event, ObjectId container);
  void* QueryScriptPointer(ObjectId to, const std::string& scriptName);
  // A record built by the test, delivered as it is, like DeliverMessage.
  std::int32_t Deliver(sScrMsg& message, cScrValue* reply);

  // --- timers and the clock ---
  std::int64_t Now() const;
  void Advance(std::int64_t ms);
  std::vector<TimerInfo> PendingTimers() const;
  bool TimerPending(std::int32_t handle) const;

  // --- data store ---
  std::optional<Value> Datum(ObjectId object, const std::string& className, const std::string& varName) const;
  void SetDatum(ObjectId object, const std::string& className, const std::string& varName, Value value);
  std::size_t DatumCount() const;

  // --- objects ---
  ObjectId CreateObject(const std::string& name = {}, ObjectId archetype = 0);
  void CreateObjectWithId(ObjectId id, const std::string& name = {}, ObjectId archetype = 0);
  ObjectId CreateArchetype(const std::string& name, ObjectId parent = 0);
  void CreateArchetypeWithId(ObjectId id, const std::string& name, ObjectId parent = 0);
  ObjectId CreateMetaproperty(const std::string& name);
  ObjectId FindNamed(const std::string& name) const;  // 0 when none
  ObjectId ArchetypeOf(ObjectId object) const;        // 0 when none
  bool DescendsFrom(ObjectId object, ObjectId archetype) const;
  void AttachMetaproperty(ObjectId object, ObjectId metaproperty);
  void DetachMetaproperty(ObjectId object, ObjectId metaproperty);
  bool HasMetaproperty(ObjectId object, ObjectId metaproperty) const;

  // --- properties ---
  void SetProperty(ObjectId object, const std::string& property, Value value);
  void RemoveProperty(ObjectId object, const std::string& property);
  std::optional<Value> Property(ObjectId object, const std::string& property) const;
  void SetDesignNote(ObjectId object, const std::string& note);
  void SetLocked(ObjectId object, bool locked);
  bool IsLocked(ObjectId object) const;

  // --- quest variables ---
  void SetQuestVar(const std::string& name, std::int32_t value);
  void RemoveQuestVar(const std::string& name);

  // --- links ---
  std::int32_t DefineFlavor(const std::string& name);      // its id, new or known
  std::int32_t FlavorIdOf(const std::string& name) const;  // 0 when unknown
  LinkId CreateLink(const std::string& flavor, ObjectId from, ObjectId to,
                    std::optional<std::string> data = std::nullopt);
  bool DestroyLink(LinkId link);
  bool LinkExists(LinkId link) const;
  std::optional<LinkInfo> Link(LinkId link) const;
  // Flavor "" and objects 0 mean any; in id order.
  std::vector<LinkInfo> Links(const std::string& flavor = {}, ObjectId from = 0, ObjectId to = 0) const;
  // While set, ILinkSrv::ListLinks answers a null cursor.
  void AnswerNullCursors(bool answer);
  // While set, ILinkCursor::CurrentLink answers records whose source, or
  // destination, or both, are 0, as if the engine had not filled them in.
  void AnswerRecordsWithoutEnds(bool source, bool dest);

  // --- doors ---
  void SetDoorState(ObjectId door, std::int32_t state);
  std::int32_t DoorState(ObjectId door) const;
  void OpenDoor(ObjectId door);
  void CloseDoor(ObjectId door);

  // --- containment ---
  void PutInto(ObjectId item, ObjectId container);
  void TakeOut(ObjectId item, ObjectId container = 0);
  void TransferContents(ObjectId from, ObjectId to);
  std::vector<ObjectId> Contents(ObjectId container) const;
  ObjectId ContainerOf(ObjectId item) const;  // 0 when loose

  // --- random numbers ---
  void SeedRandom(std::uint32_t seed);
  void QueueRandomInt(std::int32_t result);
  void QueueRandomReal(float result);
  std::size_t UnusedQueuedDraws() const;

  // --- services and references ---
  // The service goes missing after answering `answersFirst` more requests.
  template <class I>
  void Withdraw(std::int32_t answersFirst = 0) {
    WithdrawService(ServiceTraits<I>::iid, true, answersFirst);
  }
  template <class I>
  void Restore() {
    WithdrawService(ServiceTraits<I>::iid, false);
  }
  template <class I>
  std::int32_t ServiceRefs() const {
    return RefsOfService(ServiceTraits<I>::iid);
  }
  std::int32_t OutstandingServiceRefs() const;  // services only
  std::int32_t LiveCursors() const;
  std::int32_t OutstandingReferences() const;  // services, cursors, script manager, allocator

  // --- logs and checks ---
  const std::vector<Effect>& Effects() const;
  // One entry at a time, for a reader that walks a long log without keeping
  // every effect rebuilt as Effects() does.
  std::size_t EffectCount() const;
  Effect EffectAt(std::size_t index) const;
  // When the entry was logged, and how deep in nested deliveries.
  const EffectContext& EffectContextAt(std::size_t index) const;
  template <class Kind>
  std::vector<Kind> EffectsOf() const {
    return Log().Of<Kind>();
  }
  // Delivered messages, optionally only those of a name (any case) or to a receiver.
  std::vector<MessageDelivered> Messages(const std::string& name = {}, ObjectId receiver = 0) const;
  std::vector<DebugPrinted> DebugLines() const;
  void ClearEffects();
  const std::vector<Call>& Calls() const;
  std::vector<Call> CallsTo(const std::string& operation) const;
  std::size_t CallCount(const std::string& operation) const;
  // Calls made since ClearCalls, counted whether or not the log keeps them.
  std::size_t CallsMade() const;
  void ClearCalls();
  void KeepCalls(bool keep);
  void KeepEffects(bool keep);
  // Deliveries nest at most `deepest` below the outermost one (0, the start:
  // no limit). The first that would nest deeper is refused, and so is every
  // delivery after it: the engine stops there.
  void LimitNesting(std::int32_t deepest);
  // That first refused delivery, once there is one.
  const std::optional<MessageDelivered>& RefusedTooDeep() const;
  TrackingAllocator& Allocator();
  std::vector<std::string> Problems() const;
  // Everything above that should be back to zero, in one snapshot.
  Imbalance Imbalances() const;
  // For a test that has checked the problems it provoked.
  void ClearProblems();

private:
  void WithdrawService(const GUID& iid, bool withdrawn, std::int32_t answersFirst = 0);
  std::int32_t RefsOfService(const GUID& iid) const;
  const EffectLog& Log() const;

  std::unique_ptr<Core> core;
};

}  // namespace memory_engine
