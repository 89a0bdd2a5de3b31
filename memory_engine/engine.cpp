// The test-facing facade over the engine core.
#include "engine/ascii_case.h"
#include "memory_engine/core.h"

namespace memory_engine {

Engine::Engine(ModuleEntry entry) : core(std::make_unique<Core>(entry)) {}

// Defined here, where Core is a complete type, because destroying the owned core needs its full
// definition.
Engine::~Engine() = default;

// --- the module ---

const char* Engine::ModuleName() const { return core->roster.ModuleName(); }
std::vector<std::string> Engine::ClassNames() const { return core->roster.ClassNames(); }
void Engine::RegisterClass(const std::string& scriptName, ScriptFactory factory) {
  core->roster.RegisterClass(scriptName, factory);
}
IScript* Engine::Attach(ObjectId object, const std::string& scriptName) {
  return core->roster.Attach(object, scriptName);
}
IScript* Engine::Instance(ObjectId object, const std::string& scriptName) const {
  return core->roster.Instance(object, scriptName);
}
std::vector<std::string> Engine::ScriptsOn(ObjectId object) const { return core->roster.ScriptsOn(object); }
// Instances are all released before the roster builds them again. Only the roster is called: the
// data store, the world, the links and the pending timers are not reset here, so rebuilt scripts
// meet the state the old ones left.
void Engine::SaveAndReload() {
  core->roster.ReleaseAll();
  core->roster.Rebuild();
}
void Engine::ReleaseScripts() { core->roster.ReleaseAll(); }
IScriptHost& Engine::Host() { return core->host; }

// --- messages ---

Delivery Engine::Send(const Message& message) { return core->Send(message); }

// Goes through Post, so the reply value and the single answers are not returned; use the overload
// that takes a Message when they matter. The result is 0 as soon as one instance answered 0, else
// 1.
std::int32_t Engine::Send(ObjectId to, const std::string& name, Value data1, ObjectId from) {
  Message message;
  message.name = name;
  message.to = to;
  message.from = from;
  message.data1 = std::move(data1);
  return core->Post(message);
}

std::int32_t Engine::SendSim(ObjectId to, bool starting) {
  Message message;
  message.name = "Sim";
  message.to = to;
  message.starting = starting ? 1 : 0;
  return core->Post(message);
}

// Delivers the message at once, without the timer queue: no timer is scheduled or used up, and the
// clock does not move. To have a scheduled timer run out, use Advance.
std::int32_t Engine::SendTimer(ObjectId to, const std::string& timerName, Value data1) {
  Message message;
  message.name = "Timer";
  message.to = to;
  message.timerName = timerName;
  message.data1 = std::move(data1);
  return core->Post(message);
}

// Sends the message alone. No item is moved by this call itself, so a handler that looks up the
// container finds whatever PutInto and TakeOut left there.
std::int32_t Engine::SendContained(ObjectId to, std::int32_t event, ObjectId container) {
  Message message;
  message.name = "Contained";
  message.to = to;
  message.event = event;
  message.container = container;
  return core->Post(message);
}

// Needs the full Send, because the pointer a handler hands back travels in the Delivery, which
// Post does not produce.
void* Engine::QueryScriptPointer(ObjectId to, const std::string& scriptName) {
  Message message;
  message.name = "ScriptPtrQuery";
  message.to = to;
  message.queriedName = scriptName;
  return core->Send(message).queriedPointer;
}

// The caller's own record reaches the handlers as it is, so its name and its struct type must
// agree: logging casts by name. The reply may be null, in which case the handlers write to a spare
// value that is then dropped.
std::int32_t Engine::Deliver(sScrMsg& message, cScrValue* reply) { return core->Deliver(message, reply); }

// --- timers and the clock ---

std::int64_t Engine::Now() const { return core->now; }
void Engine::Advance(std::int64_t ms) { core->Advance(ms); }

// The result is a snapshot; timers scheduled or cancelled later do not show in it.
std::vector<TimerInfo> Engine::PendingTimers() const {
  std::vector<TimerInfo> pending;
  for (const PendingTimer& timer : core->timers.All()) {
    pending.push_back(timer);
  }
  return pending;
}

bool Engine::TimerPending(std::int32_t handle) const { return core->timers.Pending(handle); }

// --- data store ---

std::optional<Value> Engine::Datum(ObjectId object, const std::string& className, const std::string& varName) const {
  return core->store.Read(object, className, varName);
}
void Engine::SetDatum(ObjectId object, const std::string& className, const std::string& varName, Value value) {
  core->store.Write(object, className, varName, std::move(value));
}
std::size_t Engine::DatumCount() const { return core->store.Size(); }

// --- objects ---

ObjectId Engine::CreateObject(const std::string& name, ObjectId archetype) {
  return core->world.CreateObject(name, archetype);
}
void Engine::CreateObjectWithId(ObjectId id, const std::string& name, ObjectId archetype) {
  core->world.CreateObjectWithId(id, name, archetype);
}
ObjectId Engine::CreateArchetype(const std::string& name, ObjectId parent) {
  return core->world.CreateArchetype(name, parent);
}
void Engine::CreateArchetypeWithId(ObjectId id, const std::string& name, ObjectId parent) {
  core->world.CreateArchetypeWithId(id, name, parent);
}
ObjectId Engine::CreateMetaproperty(const std::string& name) { return core->world.CreateMetaproperty(name); }
ObjectId Engine::FindNamed(const std::string& name) const { return core->world.FindNamed(name); }
ObjectId Engine::ArchetypeOf(ObjectId object) const { return core->world.ArchetypeOf(object); }
bool Engine::DescendsFrom(ObjectId object, ObjectId archetype) const {
  return core->world.DescendsFrom(object, archetype);
}
// Whether anything changed is not passed on; the effect log tells, since it gains an entry only
// for a real change.
void Engine::AttachMetaproperty(ObjectId object, ObjectId metaproperty) {
  core->AttachMetaproperty(object, metaproperty);
}
void Engine::DetachMetaproperty(ObjectId object, ObjectId metaproperty) {
  core->DetachMetaproperty(object, metaproperty);
}
bool Engine::HasMetaproperty(ObjectId object, ObjectId metaproperty) const {
  return core->world.HasMetaproperty(object, metaproperty);
}

// --- properties ---

void Engine::SetProperty(ObjectId object, const std::string& property, Value value) {
  core->WriteProperty(object, property, std::move(value));
}
// Takes the same path as a write, with nullopt standing for removal, so removing a lock can send
// "NowUnlocked". The removal is handed to the log even if the object had no such property.
void Engine::RemoveProperty(ObjectId object, const std::string& property) {
  core->WriteProperty(object, property, std::nullopt);
}
std::optional<Value> Engine::Property(ObjectId object, const std::string& property) const {
  return core->world.Property(object, property.c_str());
}
void Engine::SetDesignNote(ObjectId object, const std::string& note) { SetProperty(object, "DesignNote", note); }
// Unlocking stores a 0 on the object and does not remove the property. RemoveProperty is the call
// that lets an inherited lock show through again.
void Engine::SetLocked(ObjectId object, bool locked) { SetProperty(object, "Locked", locked ? 1 : 0); }
bool Engine::IsLocked(ObjectId object) const { return core->world.Locked(object); }

// --- quest variables ---

void Engine::SetQuestVar(const std::string& name, std::int32_t value) { core->world.SetQuestVar(name, value); }
void Engine::RemoveQuestVar(const std::string& name) { core->world.RemoveQuestVar(name); }

// --- links ---

std::int32_t Engine::DefineFlavor(const std::string& name) { return core->links.DefineFlavor(name); }
std::int32_t Engine::FlavorIdOf(const std::string& name) const { return core->links.FlavorId(name); }

// The flavor is looked up with DefineFlavor, so a test can link with a name it has not defined
// before.
LinkId Engine::CreateLink(const std::string& flavor, ObjectId from, ObjectId to, std::optional<std::string> data) {
  return core->CreateLink(core->links.DefineFlavor(flavor), from, to, std::move(data));
}
bool Engine::DestroyLink(LinkId link) { return core->DestroyLink(link); }
bool Engine::LinkExists(LinkId link) const { return core->links.Find(link) != nullptr; }

// Gives a copy of the link's details, or nullopt when the id belongs to no link in the table.
std::optional<LinkInfo> Engine::Link(LinkId link) const {
  const StoredLink* found = core->links.Find(link);
  if (found == nullptr) {
    return std::nullopt;
  }
  return core->InfoOf(*found);
}

std::vector<LinkInfo> Engine::Links(const std::string& flavor, ObjectId from, ObjectId to) const {
  std::vector<LinkInfo> found;
  const std::int32_t flavorId = flavor.empty() ? 0 : core->links.FlavorId(flavor);
  // An empty name and an unknown one both end up with id 0. The unknown one must stop here, or the
  // search below would run as if no flavor had been named and could return links of other flavors.
  if (!flavor.empty() && flavorId == 0) {
    return found;
  }
  for (const LinkId id : core->links.Matching(flavorId, from, to)) {
    // Find cannot miss: the ids were just taken from the table, and nothing in this loop removes a
    // link.
    found.push_back(core->InfoOf(*core->links.Find(id)));
  }
  return found;
}

void Engine::AnswerNullCursors(bool answer) { core->nullCursors = answer; }

void Engine::AnswerRecordsWithoutEnds(bool source, bool dest) {
  core->recordsWithoutSource = source;
  core->recordsWithoutDest = dest;
}

// --- doors ---

void Engine::SetDoorState(ObjectId door, std::int32_t state) { core->SetDoorState(door, state); }
std::int32_t Engine::DoorState(ObjectId door) const { return core->world.DoorState(door); }
void Engine::OpenDoor(ObjectId door) { core->OpenDoor(door); }
void Engine::CloseDoor(ObjectId door) { core->CloseDoor(door); }

// --- containment ---

void Engine::PutInto(ObjectId item, ObjectId container) { core->PutInto(item, container); }
void Engine::TakeOut(ObjectId item, ObjectId container) { core->TakeOut(item, container); }
void Engine::TransferContents(ObjectId from, ObjectId to) { core->TransferContents(from, to); }
std::vector<ObjectId> Engine::Contents(ObjectId container) const { return core->Contents(container); }
ObjectId Engine::ContainerOf(ObjectId item) const { return core->ContainerOf(item); }

// --- random numbers ---

void Engine::SeedRandom(std::uint32_t seed) { core->random.Seed(seed); }
void Engine::QueueRandomInt(std::int32_t result) { core->random.QueueInt(result); }
void Engine::QueueRandomReal(float result) { core->random.QueueReal(result); }
std::size_t Engine::UnusedQueuedDraws() const { return core->random.Unused(); }

// --- services and references ---

void Engine::WithdrawService(const GUID& iid, bool withdrawn, std::int32_t answersFirst) {
  core->registry.SetWithdrawn(iid, withdrawn, answersFirst);
}
std::int32_t Engine::RefsOfService(const GUID& iid) const { return core->registry.RefsOf(iid); }
std::int32_t Engine::OutstandingServiceRefs() const { return core->registry.Outstanding(); }
std::int32_t Engine::LiveCursors() const { return core->liveCursors; }
// Adds up four separate counts, so 2 service references and 1 live cursor with nothing held on the
// host or the allocator give 3. The engine's own hold on a service is not counted, so 0 means the
// module has given everything back.
std::int32_t Engine::OutstandingReferences() const {
  return core->registry.Outstanding() + core->liveCursors + core->host.OutstandingRefs() +
         core->allocator.OutstandingRefs();
}

// --- logs and checks ---

const std::vector<Effect>& Engine::Effects() const { return core->effects.All(); }
std::size_t Engine::EffectCount() const { return core->effects.Size(); }
Effect Engine::EffectAt(std::size_t index) const { return core->effects.At(index); }
const EffectContext& Engine::EffectContextAt(std::size_t index) const { return core->effects.ContextAt(index); }
const EffectLog& Engine::Log() const { return core->effects; }

std::vector<MessageDelivered> Engine::Messages(const std::string& name, ObjectId receiver) const {
  std::vector<MessageDelivered> found;
  // Of returns a fresh list that lives as long as the loop, so moving its messages out leaves the
  // log untouched.
  for (MessageDelivered& message : core->effects.Of<MessageDelivered>()) {
    // An empty name matches every message and receiver 0 every object; otherwise both must fit,
    // the name without regard to letter case.
    if ((name.empty() || EqualNoCase(message.name.c_str(), name.c_str())) &&
        (receiver == 0 || message.receiver == receiver)) {
      found.push_back(std::move(message));
    }
  }
  return found;
}

std::vector<DebugPrinted> Engine::DebugLines() const { return core->effects.Of<DebugPrinted>(); }
// Indexes taken earlier no longer name the same entries afterwards, so read EffectCount again
// before using EffectAt.
void Engine::ClearEffects() { core->effects.Clear(); }
const std::vector<Call>& Engine::Calls() const { return core->calls.All(); }
std::vector<Call> Engine::CallsTo(const std::string& operation) const { return core->calls.To(operation); }
std::size_t Engine::CallCount(const std::string& operation) const { return core->calls.CountOf(operation); }
std::size_t Engine::CallsMade() const { return core->calls.Made(); }
void Engine::ClearCalls() { core->calls.Clear(); }
void Engine::KeepCalls(bool keep) { core->calls.Keep(keep); }
// Switching the log off does not stop deliveries. They still reach the scripts and still count
// towards the nesting limit, but leave no entry for Messages to find.
void Engine::KeepEffects(bool keep) { core->effects.Keep(keep); }
// A changed limit does not forget an earlier refusal: while the limit is not 0, that refusal keeps
// stopping every delivery. Setting 0 lets deliveries run again, though RefusedTooDeep still
// reports the old one.
void Engine::LimitNesting(std::int32_t deepest) { core->nestingLimit = deepest; }
const std::optional<MessageDelivered>& Engine::RefusedTooDeep() const { return core->refusedTooDeep; }
TrackingAllocator& Engine::Allocator() { return core->allocator; }

// The engine's problems come first and the allocator's after them, so the order across the two
// lists is not the order in which they arose.
std::vector<std::string> Engine::Problems() const {
  std::vector<std::string> all = core->problems;
  const auto& allocatorProblems = core->allocator.Problems();
  all.insert(all.end(), allocatorProblems.begin(), allocatorProblems.end());
  return all;
}

// The counts overlap: references already includes serviceRefs and cursors, so one unreturned
// service reference shows as 1 in both and the fields must not be added up.
Imbalance Engine::Imbalances() const {
  Imbalance imbalance;
  imbalance.serviceRefs = OutstandingServiceRefs();
  imbalance.cursors = LiveCursors();
  imbalance.references = OutstandingReferences();
  imbalance.liveBlocks = core->allocator.LiveBlockSizes();
  imbalance.unusedDraws = UnusedQueuedDraws();
  imbalance.problems = Problems();
  return imbalance;
}

// Both lists have to be emptied, because Problems joins them. Reference counts, live blocks and
// queued draws stay as they are, so Imbalances can still report them.
void Engine::ClearProblems() {
  core->problems.clear();
  core->allocator.ClearProblems();
}

}  // namespace memory_engine
