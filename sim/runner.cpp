/*
 * Plays a level against the in-memory engine and gathers what happened. The world is built first,
 * then the scripts are attached and begun, and steps and state checks are played in order of time
 * on the engine's virtual clock. After each stage the engine's new effects are moved into the
 * trace and its open references, memory blocks and reported misuse are checked. Expectations about
 * messages, debug output and effects are judged from the finished trace, once the scripts are
 * released. Misuse and exceptions become faults in the result, so a failing run still yields a
 * report.
 */
#include "sim/runner.h"

#include <algorithm>
#include <stdexcept>

#include "memory_engine/memory_engine.h"
#include "sim/duration.h"
#include "sim/expectations.h"
#include "sim/world_builder.h"

namespace sim {

namespace {

using memory_engine::Engine;

// The latest time the level names, where a run without `until` ends.
std::int64_t EndOf(const Level& level) {
  // Expectations without a window or time add nothing: steps at 200 and 900 and a window up to
  // 1500 give 1500, and a level naming no time ends at 0.
  std::int64_t end = 0;
  for (const Step& step : level.steps) {
    end = std::max(end, step.at.value);
  }
  for (const Expectation& expectation : level.expectations) {
    if (const auto* message = std::get_if<MessageExpectation>(&expectation.what)) {
      end = std::max(end, message->timing.window ? message->timing.window->to : 0);
    } else if (const auto* debug = std::get_if<DebugExpectation>(&expectation.what)) {
      end = std::max(end, debug->timing.window ? debug->timing.window->to : 0);
    } else if (const auto* effect = std::get_if<EffectExpectation>(&expectation.what)) {
      end = std::max(end, effect->timing.window ? effect->timing.window->to : 0);
    } else if (const auto* state = std::get_if<StateExpectation>(&expectation.what)) {
      end = std::max(end, state->at.value_or(0));
    }
  }
  return end;
}

// A step's words in the trace, e.g. send "TurnOn" from Lever to VaultTimer.
struct StepWords {
  std::string operator()(const SimAction& sim) const { return std::string("sim ") + (sim.starting ? "start" : "stop"); }
  std::string operator()(const SendAction& send) const {
    return "send \"" + send.message.value + "\"" + (send.from ? " from " + send.from->value : "") + " to " +
           send.to.value + (send.data ? " (" + ValueText(send.data->value) + ")" : "");
  }
  std::string operator()(const TakeAction& take) const { return "the player takes " + take.item.value; }
  std::string operator()(const DropAction& drop) const { return "drop " + drop.item.value; }
  std::string operator()(const PutAction& put) const { return "put " + put.item.value + " into " + put.into.value; }
  std::string operator()(const LockAction& lock) const {
    return (lock.locked ? "lock " : "unlock ") + lock.object.value;
  }
  std::string operator()(const DoorAction& door) const { return (door.open ? "open " : "close ") + door.door.value; }
  std::string operator()(const SlayAction& slay) const { return "slay " + slay.object.value; }
  std::string operator()(const DestroyAction& destroy) const { return "destroy " + destroy.object.value; }
  std::string operator()(const QuestAction& quest) const {
    std::string words = "quest";
    for (const QuestVarDecl& var : quest.vars) {
      words += " " + var.name.value + " = " + std::to_string(var.value.value);
    }
    return words;
  }
  std::string operator()(const SaveReloadAction& /*unused*/) const { return "save and reload"; }
};

// One run of one level. Go moves the result out, so an instance serves for a single call.
class Run {
public:
  Run(const Level& level, memory_engine::ModuleEntry entry, const RunOptions& options)
      : level(level), engine(entry), inspect(options.inspect), reloadAfterEveryStep(options.reloadAfterEveryStep) {
    // The trace is made of the effects; only an inspection reads the calls.
    engine.KeepCalls(static_cast<bool>(inspect));
    // The caller's seed goes before the level's, and 0 is the last resort, so a run without a seed
    // still starts from a fixed one.
    engine.SeedRandom(options.seed.value_or(level.seed.value_or(0)));
    // Settled before the run, because state checks without a time are placed at this end.
    result.end = options.until.value_or(level.until.value_or(EndOf(level)));
  }

  RunResult Go() {
    // The names come first: the steps and scripts below find their objects' ids through them.
    result.names = BuildWorld(level, engine);
    // Setting the world up is not part of what the scripts did.
    engine.ClearEffects();
    // `logged` counts entries in the effect log, so it must return to 0 together with the
    // clearing.
    logged = 0;
    try {
      Load();
      Play();
    } catch (const std::exception& stop) {
      // The exception ends the timeline but not the run's bookkeeping: release, balance and trace
      // checks still follow, and the fault keeps the run from passing.
      Fault(std::string("the run stopped: ") + stop.what());
    }
    // Scripts may hold references while they live, so they have to go before the final balance is
    // taken.
    engine.ReleaseScripts();
    CheckBalance("the scripts were released at the end", true);
    for (const Expectation& expectation : level.expectations) {
      CheckAfterRun(expectation);
    }
    // State checks were added as their moments came and the others after the run; sorting by line
    // restores the order of the file.
    std::sort(result.expectations.begin(), result.expectations.end(),
              [](const ExpectationResult& a, const ExpectationResult& b) { return a.pos.line < b.pos.line; });
    // Called after the release, so the engine is seen without its scripts.
    if (inspect) {
      inspect(engine, result.names);
    }
    return std::move(result);
  }

private:
  // An object with several scripts is listed once, so a message sent over this list reaches it
  // once.
  std::vector<ObjectId> ScriptedObjects() const {
    std::vector<ObjectId> scripted;
    for (const ObjectDecl& object : level.objects) {
      if (!object.scripts.empty()) {
        scripted.push_back(result.names.IdOf(object.name.value));
      }
    }
    return scripted;
  }

  // All scripts are attached before the first "BeginScript" goes out, so a script that begins
  // early can already find the others in place. One that cannot be created is a fault, and the
  // loading goes on.
  void Load() {
    StepEvent("load", "the level loads: each script is created and receives \"BeginScript\"");
    for (const ObjectDecl& object : level.objects) {
      for (const auto& script : object.scripts) {
        if (engine.Attach(result.names.IdOf(object.name.value), script.value) == nullptr) {
          Fault("the module did not create " + script.value + " on " + object.name.value);
        }
      }
    }
    BeginScripts();
    Settle(1, "the level loaded");
  }

  void BeginScripts() {
    for (const ObjectId object : ScriptedObjects()) {
      engine.Send(object, "BeginScript");
    }
  }

  // A point on the timeline, with either `step` or `check` set and the other null.
  struct Moment {
    std::int64_t at;
    int order;  // steps before checks, each in file order
    const Step* step;
    const StateExpectation* check;
    SourcePos pos;
  };

  void Play() {
    std::vector<Moment> timeline;
    for (const Step& step : level.steps) {
      timeline.push_back(Moment{step.at.value, 0, &step, nullptr, step.pos});
    }
    for (const Expectation& expectation : level.expectations) {
      if (const auto* state = std::get_if<StateExpectation>(&expectation.what)) {
        // A state check without a time looks at the state at the end of the run.
        timeline.push_back(Moment{state->at.value_or(result.end), 1, nullptr, state, expectation.pos});
      }
    }
    // A step and a check both at 500 run step first, so the check sees what the step did.
    // Stability keeps the file's order among equals.
    std::stable_sort(timeline.begin(), timeline.end(),
                     [](const Moment& a, const Moment& b) { return a.at != b.at ? a.at < b.at : a.order < b.order; });
    for (const Moment& moment : timeline) {
      // Steps past the end are skipped, while checks past it are recorded as not held, so that
      // shortening a run cannot make an expectation vanish.
      if (moment.at > result.end) {
        if (moment.check != nullptr) {
          ExpectationResult late;
          late.pos = moment.pos;
          late.what = "a state check at " + FormatDuration(moment.at);
          late.account = "the run ended at " + FormatDuration(result.end) + ", before it; run longer with --until";
          late.window = TimeWindow{moment.at, moment.at};
          result.expectations.push_back(std::move(late));
        }
        continue;
      }
      AdvanceTo(moment.at);
      if (moment.step != nullptr) {
        Perform(*moment.step);
      } else {
        ExpectationResult checked = CheckState(*moment.check, engine, result.names);
        checked.pos = moment.pos;
        result.expectations.push_back(std::move(checked));
      }
    }
    // Lets timers due after the last moment still fire before the run ends.
    AdvanceTo(result.end);
  }

  void AdvanceTo(std::int64_t time) {
    // Advance takes a span, not a time: going to 1500 from 1200 passes 300.
    engine.Advance(time - engine.Now());
    Settle(0, "the clock reached " + FormatDuration(time));
  }

  void Perform(const Step& step) {
    StepEvent(StepName(step.action), std::visit(StepWords{}, step.action));
    std::visit([this](const auto& action) { Do(action); }, step.action);
    // Effects of a step get a depth offset of 1, which sets them beneath the step's line; those of
    // the passing clock get 0.
    Settle(1, "the step at line " + std::to_string(step.pos.line));
    // The reload is traced and settled as a step of its own, so its effects and leaks are not
    // blamed on the step before.
    if (reloadAfterEveryStep) {
      StepEvent("save_reload", StepWords{}(SaveReloadAction{}));
      Do(SaveReloadAction{});
      Settle(1, "the save and reload after the step at line " + std::to_string(step.pos.line));
    }
  }

  // The step's key in the level file.
  static std::string StepName(const Action& action) {
    if (const auto* lock = std::get_if<LockAction>(&action)) {
      return lock->locked ? "lock" : "unlock";
    }
    if (const auto* door = std::get_if<DoorAction>(&action)) {
      return door->open ? "open" : "close";
    }
    // Indexed by the position of the action's type in the Action variant, so a new type needs its
    // entry at the same place. "lock" and "open" hold the places of the two types handled above.
    static const char* const kNames[] = {"sim",  "send", "take",    "drop",  "put",        "lock",
                                         "open", "slay", "destroy", "quest", "save_reload"};
    return kNames[action.index()];
  }

  ObjectId Id(const Located<std::string>& name) const { return result.names.IdOf(name.value); }

  void Do(const SimAction& sim) {
    for (const ObjectId object : ScriptedObjects()) {
      engine.SendSim(object, sim.starting);
    }
  }
  void Do(const SendAction& send) {
    // A message without a sender gets 0, the id that stands for the engine.
    memory_engine::Message message(send.message.value, Id(send.to), send.from ? Id(*send.from) : 0);
    if (send.data) {
      message.data1 = send.data->value;
    }
    engine.Send(message);
  }
  void Do(const TakeAction& take) { engine.PutInto(Id(take.item), result.names.IdOf("Player")); }
  void Do(const DropAction& drop) { engine.TakeOut(Id(drop.item)); }
  void Do(const PutAction& put) { engine.PutInto(Id(put.item), Id(put.into)); }
  void Do(const LockAction& lock) { engine.SetLocked(Id(lock.object), lock.locked); }
  void Do(const DoorAction& door) {
    if (door.open) {
      engine.OpenDoor(Id(door.door));
    } else {
      engine.CloseDoor(Id(door.door));
    }
  }
  void Do(const SlayAction& slay) { engine.Send(Id(slay.object), "Slain"); }
  void Do(const DestroyAction& destroy) {
    // The object hears of it first; then its links go with it.
    const ObjectId object = Id(destroy.object);
    engine.Send(object, "Destroy");
    // Links are removed in two passes, with the object at one end and then at the other. As
    // "Destroy" was sent before, its handlers can still follow them.
    for (const auto& link : engine.Links({}, object, 0)) {
      engine.DestroyLink(link.id);
    }
    for (const auto& link : engine.Links({}, 0, object)) {
      engine.DestroyLink(link.id);
    }
  }
  void Do(const QuestAction& quest) {
    for (const QuestVarDecl& var : quest.vars) {
      engine.SetQuestVar(var.name.value, var.value.value);
    }
  }
  void Do(const SaveReloadAction& /*unused*/) {
    engine.SaveAndReload();
    // After a reload the scripted objects receive "BeginScript" again, as they did at the load.
    BeginScripts();
  }

  void StepEvent(const std::string& name, const std::string& words) {
    // Earlier effects must enter the trace before the new step's line, or they would appear to
    // belong to it.
    Settle(0, "the previous step");
    AddEvent("step", name, "step: " + words);
  }

  // An event of the run itself, at the top of the trace.
  void AddEvent(const char* kind, const std::string& name, const std::string& text) {
    TraceEvent event;
    event.t = engine.Now();
    event.kind = kind;
    event.name = name;
    event.more = nlohmann::ordered_json::object();
    event.text = text;
    result.events.push_back(std::move(event));
  }

  // Takes the engine's new log entries into the trace and checks the
  // engine's balance.
  void Settle(std::int32_t depthOffset, const std::string& after) {
    AppendEffects(engine, logged, depthOffset, result.names, result.events);
    // Moving the mark on takes each effect once: with 5 logged and a count of 8, the next call
    // starts after the eighth.
    logged = engine.EffectCount();
    CheckBalance(after, false);
  }

  void CheckBalance(const std::string& after, bool final) {
    for (const std::string& problem : engine.Problems()) {
      Fault("the engine saw misuse: " + problem);
    }
    // Cleared so that the next check does not report the same misuse again.
    engine.ClearProblems();
    // During the run, only service references and cursors must be back after each stage. The full
    // count applies at the end, when no script is left to hold any.
    const std::int32_t references =
        final ? engine.OutstandingReferences() : engine.OutstandingServiceRefs() + engine.LiveCursors();
    // Reports changes only: going from 0 to 2 is a fault, staying at 2 is silent, and returning to
    // 0 is noted silently, so a later leak of 2 is reported anew.
    if (references != reportedReferences) {
      reportedReferences = references;
      if (references != 0) {
        Fault(std::to_string(references) + " engine references not given back after " + after);
      }
    }
    const std::size_t blocks = engine.Allocator().LiveBlockCount();
    // Blocks follow the same rule as references.
    if (blocks != reportedBlocks) {
      reportedBlocks = blocks;
      if (blocks != 0) {
        Fault(std::to_string(blocks) + " engine memory blocks not freed after " + after);
      }
    }
  }

  // Goes into both the faults, which decide whether the run passed, and the trace, which shows
  // when it happened.
  void Fault(const std::string& text) {
    result.faults.push_back(text);
    AddEvent("problem", text, "problem: " + text);
  }

  // Needs the finished trace, since a "never" can be judged only when nothing more can follow.
  void CheckAfterRun(const Expectation& expectation) {
    ExpectationResult checked;
    if (const auto* message = std::get_if<MessageExpectation>(&expectation.what)) {
      checked = CheckMessage(*message, result.events, result.names);
    } else if (const auto* debug = std::get_if<DebugExpectation>(&expectation.what)) {
      checked = CheckDebug(*debug, result.events);
    } else if (const auto* effect = std::get_if<EffectExpectation>(&expectation.what)) {
      checked = CheckEffect(*effect, result.events, result.names);
    } else {
      return;  // checked at its moment
    }
    checked.pos = expectation.pos;
    result.expectations.push_back(std::move(checked));
  }

  // Held by reference, so the level must outlive the run.
  const Level& level;
  Engine engine;
  std::function<void(const Engine&, const ObjectNames&)> inspect;
  const bool reloadAfterEveryStep;
  RunResult result;
  std::size_t logged = 0;
  std::int32_t reportedReferences = 0;
  std::size_t reportedBlocks = 0;
};

}  // namespace

RunResult RunLevel(const Level& level, memory_engine::ModuleEntry entry, const RunOptions& options) {
  return Run(level, entry, options).Go();
}

}  // namespace sim
