#include "sim/run/runner.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "memory_engine/memory_engine.h"
#include "sim/catalog/script_catalog.h"
#include "sim/level/event_kinds.h"
#include "sim/level/step_kinds.h"
#include "sim/run/expectations.h"
#include "sim/run/held_accounts.h"
#include "sim/run/own_stack.h"
#include "sim/run/world_builder.h"
#include "sim/text/duration.h"
#include "sim/text/quoted.h"

namespace sim {

namespace {

using memory_engine::Engine;

// The deepest the simulator lets deliveries nest, in every build; the run
// stops at the first that would nest deeper.
constexpr std::int32_t kDeepestNesting = 10000;
// Room for that many nested deliveries at 25 KB each: a sanitized native
// build takes about 5 KB a delivery, the real tolvane.osm under Wine about
// half a KB; so the module's own refusal for want of stack never comes first.
constexpr std::size_t kRunStack = std::size_t{256} * 1024 * 1024;

// The latest time the level names, where a run without `until` ends.
std::int64_t EndOf(const Level& level) {
  std::int64_t end = 0;
  for (const Step& step : level.steps) {
    end = std::max(end, step.at.value);
  }
  for (const Expectation& expectation : level.expectations) {
    end = std::max(end, LatestMoment(expectation.what));
  }
  return end;
}

class Run {
public:
  Run(const Level& level, memory_engine::ModuleEntry entry, const RunOptions& options)
      : level(level),
        engine(entry),
        inspect(options.inspect),
        reloadAfterEveryStep(options.reloadAfterEveryStep),
        engineCalls(options.engineCalls) {
    // The trace is made of the effects; only an inspection reads the calls.
    engine.KeepCalls(static_cast<bool>(inspect));
    engine.SeedRandom(options.seed.value_or(level.seed.value_or(0)));
    engine.LimitNesting(kDeepestNesting);
    result.end = options.until.value_or(level.until.value_or(EndOf(level)));
    if (options.latestEnd) {
      result.end = std::min(result.end, *options.latestEnd);
    }
  }

  RunResult Go() {
    result.names = BuildWorld(level, engine);
    scripted = ScriptedObjects();
    // Setting the world up is not part of what the scripts did.
    engine.ClearEffects();
    logged = 0;
    try {
      Load();
      Play();
    } catch (const std::exception& stop) {
      result.stoppedAt = engine.Now();
      Fault(std::string("the run stopped: ") + stop.what());
    }
    result.pending = engine.PendingTimers();
    engine.ReleaseScripts();
    CheckBalance("the scripts were released at the end", true);
    for (const Expectation& expectation : level.expectations) {
      CheckAfterRun(expectation);
    }
    if (result.stoppedAt) {
      AccountForTheStop(*result.stoppedAt);
    }
    std::sort(result.expectations.begin(), result.expectations.end(),
              [](const ExpectationResult& a, const ExpectationResult& b) { return a.pos.line < b.pos.line; });
    ExplainWithoutSimStart();
    ExplainHeldByLock(level, result.expectations);
    if (inspect) {
      inspect(engine, result.names);
    }
    return std::move(result);
  }

private:
  // A failed expectation in a level that never starts the simulation may
  // follow from that alone, when a script waits for the start.
  void ExplainWithoutSimStart() {
    for (const Step& step : level.steps) {
      if (const auto* sim = std::get_if<SimAction>(&step.action); sim != nullptr && sim->starting) {
        return;
      }
    }
    std::vector<std::string> waiting;
    for (const ObjectDecl& object : level.objects) {
      for (const auto& name : object.scripts) {
        const ScriptDescription* script = FindScript(name.value);
        if (script != nullptr &&
            std::find(script->messages.begin(), script->messages.end(), "Sim") != script->messages.end()) {
          waiting.push_back(script->name + " on " + object.name.value);
        }
      }
    }
    if (waiting.empty()) {
      return;
    }
    std::string who;
    for (std::size_t i = 0; i < waiting.size(); ++i) {
      who += (i == 0 ? "" : i + 1 == waiting.size() ? " and " : ", ") + waiting[i];
    }
    for (ExpectationResult& expectation : result.expectations) {
      if (!expectation.held) {
        expectation.account +=
            "; the level never started the simulation (no step has sim = \"start\"), which " + who + " waits for";
      }
    }
  }

  std::vector<ObjectId> ScriptedObjects() const {
    std::vector<ObjectId> scripted;
    for (const ObjectDecl& object : level.objects) {
      if (!object.scripts.empty()) {
        scripted.push_back(result.names.IdOf(object.name.value));
      }
    }
    return scripted;
  }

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
    for (const ObjectId object : scripted) {
      engine.Send(object, "BeginScript");
    }
  }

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
        timeline.push_back(Moment{state->at.value_or(result.end), 1, nullptr, state, expectation.pos});
      }
    }
    std::stable_sort(timeline.begin(), timeline.end(),
                     [](const Moment& a, const Moment& b) { return a.at != b.at ? a.at < b.at : a.order < b.order; });
    for (const Moment& moment : timeline) {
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
    AdvanceTo(result.end);
  }

  void AdvanceTo(std::int64_t time) {
    // Timers that keep relaying are stopped within a slice of the clock
    // rather than after the whole advance; a slice without calls is quiet.
    constexpr std::int64_t kSlice = 1000;
    while (time - engine.Now() > kSlice) {
      const std::size_t calls = engine.CallsMade();
      engine.Advance(kSlice);
      if (engine.CallsMade() != calls) {
        Settle(0, "the clock reached " + FormatDuration(engine.Now()));
      }
    }
    engine.Advance(time - engine.Now());
    Settle(0, "the clock reached " + FormatDuration(time));
  }

  void CheckCallBudget() const {
    if (engine.CallsMade() > engineCalls) {
      throw std::runtime_error("the module made more than " + std::to_string(engineCalls) +
                               " engine calls, as a timer or relay repeating without end does; raise "
                               "--max-engine-calls if the level needs more");
    }
  }

  void Perform(const Step& step) {
    StepScene scene{engine, result.names, scripted, [this] { BeginScripts(); }};
    StepEvent(step.kind->name, step.kind->describe(step.action));
    step.kind->perform(step.action, scene);
    Settle(1, "the step at line " + std::to_string(step.pos.line));
    if (reloadAfterEveryStep) {
      const StepKind& reload = StepKindNamed("save_reload");
      const Action saveReload = SaveReloadAction{};
      StepEvent(reload.name, reload.describe(saveReload));
      reload.perform(saveReload, scene);
      Settle(1, "the save and reload after the step at line " + std::to_string(step.pos.line));
    }
  }

  void StepEvent(const std::string& name, const std::string& words) {
    Settle(0, "the previous step");
    AddEvent(event_kind::kStep, name, "step: " + words);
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
    const std::size_t first = result.events.size();
    AppendEffects(engine, logged, depthOffset, result.names, result.events);
    NoteNesting(first);
    logged = engine.EffectCount();
    CheckBalance(after, false);
    CheckCallBudget();
    CheckNesting();
  }

  // The deepest nesting among the engine's entries taken into the trace from
  // `first` (entries and events one for one).
  void NoteNesting(std::size_t first) {
    for (std::size_t index = 0; first + index < result.events.size(); ++index) {
      const std::int32_t depth = engine.EffectContextAt(logged + index).depth;
      if (depth == 0 && result.events[first + index].kind == event_kind::kMessage) {
        cascadeBegan = first + index;
      } else if (depth > result.deepestNesting) {
        result.deepestNesting = depth;
        result.deepestEvent = first + index;
        result.deepestBegan = cascadeBegan;
      }
    }
  }

  void CheckNesting() const {
    if (const auto& refused = engine.RefusedTooDeep()) {
      throw std::runtime_error("relays nested " + std::to_string(kDeepestNesting) +
                               " deep, as deep as the simulator lets them: " + result.names.Label(refused->sender) +
                               " -> " + result.names.Label(refused->receiver) + ": " + refused->name +
                               " was not delivered, nor anything after it");
    }
  }

  void CheckBalance(const std::string& after, bool final) {
    const memory_engine::Imbalance imbalance = engine.Imbalances();
    for (const std::string& problem : imbalance.problems) {
      Fault("the engine saw misuse: " + problem);
    }
    engine.ClearProblems();
    // While the scripts live they hold their manager and allocator.
    const std::int32_t references = final ? imbalance.references : imbalance.serviceRefs + imbalance.cursors;
    if (references != reportedReferences) {
      reportedReferences = references;
      if (references != 0) {
        Fault(std::to_string(references) + " engine references not given back after " + after);
      }
    }
    const std::size_t blocks = imbalance.liveBlocks.size();
    if (blocks != reportedBlocks) {
      reportedBlocks = blocks;
      if (blocks != 0) {
        Fault(std::to_string(blocks) + " engine memory blocks not freed after " + after);
      }
    }
  }

  void Fault(const std::string& text) {
    result.faults.push_back(text);
    AddEvent(event_kind::kProblem, text, "problem: " + text);
  }

  void CheckAfterRun(const Expectation& expectation) {
    // A state check was made at its moment.
    if (auto checked = CheckTrace(expectation.what, result.events, result.names)) {
      checked->pos = expectation.pos;
      SayWhenTheRunEndedFirst(*checked);
      result.expectations.push_back(std::move(*checked));
    }
  }

  // A failure whose window the run did not reach, or not to its end, may
  // be the run's length alone.
  void SayWhenTheRunEndedFirst(ExpectationResult& checked) const {
    const std::int64_t end = result.stoppedAt.value_or(result.end);
    if (checked.held || !checked.window || checked.window->to <= end) {
      return;
    }
    checked.account += "; the run ended at " + FormatDuration(end) + ", before " +
                       (checked.window->from > end ? "its window" : "the end of its window") +
                       "; until = " + Quoted(FormatDuration(checked.window->to)) + " reaches it";
  }

  // What a stopped run did not reach is not known to hold: a "never" whose
  // window goes on past the stop, or a state check after it.
  void AccountForTheStop(std::int64_t stop) {
    const std::string before = "the run stopped at " + FormatDuration(stop) + ", before ";
    for (ExpectationResult& checked : result.expectations) {
      if (checked.never && checked.held && (checked.window ? checked.window->to : result.end) >= stop) {
        checked.held = false;
        checked.account = before + "the end of the time it is about, so it is not known to hold";
      }
    }
    for (const Expectation& expectation : level.expectations) {
      const auto* state = std::get_if<StateExpectation>(&expectation.what);
      const bool checked =
          std::any_of(result.expectations.begin(), result.expectations.end(),
                      [&](const ExpectationResult& made) { return made.pos.line == expectation.pos.line; });
      if (state != nullptr && !checked) {
        const std::int64_t at = state->at.value_or(result.end);
        ExpectationResult unchecked;
        unchecked.pos = expectation.pos;
        unchecked.what = "a state check at " + FormatDuration(at);
        unchecked.account = before + "its moment";
        unchecked.window = TimeWindow{at, at};
        result.expectations.push_back(std::move(unchecked));
      }
    }
  }

  const Level& level;
  Engine engine;
  std::function<void(const Engine&, const ObjectNames&)> inspect;
  const bool reloadAfterEveryStep;
  const std::size_t engineCalls;
  RunResult result;
  std::vector<ObjectId> scripted;  // the objects with scripts, in file order
  std::size_t logged = 0;
  std::size_t cascadeBegan = 0;  // the event of the latest delivery from outside the scripts
  std::int32_t reportedReferences = 0;
  std::size_t reportedBlocks = 0;
};

}  // namespace

RunResult RunLevel(const Level& level, memory_engine::ModuleEntry entry, const RunOptions& options) {
  RunResult result;
  RunOnOwnStack(kRunStack, [&] { result = Run(level, entry, options).Go(); });
  return result;
}

}  // namespace sim
