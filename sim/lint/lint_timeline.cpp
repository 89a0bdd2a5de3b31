// The timeline's rules: steps against the scripts on their objects, and the expectations' names against the catalog.
#include <algorithm>
#include <cmath>

#include "sim/level/value_text.h"
#include "sim/lint/lint_link_data.h"
#include "sim/lint/lint_rules.h"
#include "sim/lint/lint_text.h"
#include "sim/lint/rules.h"
#include "sim/text/nearest.h"
#include "sim/text/quoted.h"

namespace sim {

namespace {

// What a script that acts when the simulation starts misses when no step starts it.
struct SimStart {
  // Script name as the catalog writes it; objects are matched to it letter case aside.
  const char* script;
  // Goes into the finding right after "no step starts it: ", so it must read as a clause there.
  const char* missed;
};
// A script that acts on the simulation's start needs a row here to be covered by `NoSimStart`.
const SimStart kSimStarts[] = {
    {"DoorFrobInert", "the marked objects are not brought into line with the door until it first moves"},
    {"TolvaneObjective", "its 35 minutes never start, so it neither locks nor rolls until a \"TurnOn\""},
};

// Whether a script of the catalog takes the message: then it is no slip of
// the pen, only sent to the wrong object.
bool AnyScriptTakes(const std::string& message) {
  // Searches the whole catalog rather than one object's scripts. `CheckSend` uses the answer to
  // withhold a spelling suggestion when the message is a real one.
  for (const ScriptDescription& script : ScriptCatalog()) {
    for (const std::string& taken : script.messages) {
      if (SameName(taken, message)) {
        return true;
      }
    }
  }
  return false;
}

// Below this a time in milliseconds is more likely seconds written without a unit.
constexpr std::int64_t kSmallMs = 100;

// Goes over the steps first, then the expectations. The level gives the source text and what is
// written in it, the world resolves names to objects, and each finding goes straight to the
// diagnostics.
class TimelineRules {
public:
  TimelineRules(const Level& level, const World& world, Diagnostics& diagnostics)
      : level(level), world(world), diagnostics(diagnostics) {}

  void Check() {
    // One starting step anywhere in the level is enough, whatever its time; a `SimAction` that
    // does not start the simulation does not count.
    const bool started = std::any_of(level.steps.begin(), level.steps.end(), [](const Step& step) {
      const auto* sim = std::get_if<SimAction>(&step.action);
      return sim != nullptr && sim->starting;
    });
    if (!started) {
      NoSimStart();
    }
    for (const Step& step : level.steps) {
      CheckAt(step);
      if (const auto* send = std::get_if<SendAction>(&step.action)) {
        CheckSend(*send);
      }
    }
    for (const Expectation& expectation : level.expectations) {
      const auto* state = std::get_if<StateExpectation>(&expectation.what);
      // Only stored-value checks inside state expectations are looked at here; both variants are
      // tested in one go, and other kinds give null.
      if (const auto* stored = state != nullptr ? std::get_if<StoredCheck>(&state->check) : nullptr) {
        CheckStored(*stored);
      }
    }
  }

private:
  void NoSimStart() {
    for (const ObjectDecl& object : level.objects) {
      for (const auto& name : object.scripts) {
        for (const SimStart& starts : kSimStarts) {
          if (SameName(name.value, starts.script)) {
            Report(diagnostics, Rule::NoSimStart, name.pos,
                   std::string(starts.script) + " on " + object.name.value +
                       " acts when the simulation starts, and no step starts it: " + starts.missed +
                       "; add a step with sim = \"start\"");
          }
        }
      }
    }
  }

  // A bare number is milliseconds; a small one was probably meant as seconds.
  void CheckAt(const Step& step) {
    const std::int64_t ms = step.at.value;
    // Reports 1 to 99 only: 0 and negative times are left alone, and so is 100. A bare at = 5 is
    // reported, while "50ms" is not, because its unit was written out.
    if (ms <= 0 || ms >= kSmallMs || !WrittenBare(step.at.pos)) {
      return;
    }
    Report(diagnostics, Rule::TimeUnit, step.at.pos,
           "at = " + std::to_string(ms) + " is " + std::to_string(ms) + " ms; write \"" + std::to_string(ms) +
               "s\" for seconds, or \"" + std::to_string(ms) + "ms\" to keep it");
  }

  // Whether the value at `pos` is written as a number, not as a text.
  bool WrittenBare(SourcePos pos) const {
    // The parsed value no longer shows how it was written, so the source is consulted: a number
    // begins with a digit, a text with its quote. The npos test must come first, as it guards the
    // indexing.
    const std::size_t at = OffsetOf(level.source, pos);
    return at != std::string::npos && level.source[at] >= '0' && level.source[at] <= '9';
  }

  void CheckSend(const SendAction& send) {
    const ObjectDecl* target = world.Object(send.to.value);
    // There are no scripts to compare with when the name resolves to no object.
    if (target == nullptr) {
      return;
    }
    // The messages of all the object's scripts together, each once, as it is enough that one of
    // them takes the message. `scripts` collects their names for the wording, as in "A and B".
    std::vector<std::string> taken;
    std::string scripts;
    for (const auto& name : target->scripts) {
      const ScriptDescription* script = FindScript(name.value);
      if (script == nullptr) {
        return;  // a script the catalog does not describe may take anything
      }
      scripts += (scripts.empty() ? "" : " and ") + script->name;
      for (const std::string& message : script->messages) {
        if (std::find(taken.begin(), taken.end(), message) == taken.end()) {
          taken.push_back(message);
        }
      }
    }
    // Either the object has no scripts or the catalog lists no messages for them; there is nothing
    // to hold the message against.
    if (taken.empty()) {
      return;
    }
    const bool takes = std::any_of(taken.begin(), taken.end(),
                                   [&](const std::string& message) { return SameName(message, send.message.value); });
    if (!takes) {
      Report(diagnostics, Rule::MessageNotTaken, send.message.pos,
             "no script on " + target->name.value + " takes " + Quoted(send.message.value) + ": " + scripts +
                 " takes " + QuotedList(taken) +
                 (AnyScriptTakes(send.message.value) ? "" : DidYouMean(send.message.value, taken)));
    } else if (SameName(send.message.value, "Validate")) {
      // Reached only when a script on the target does take "Validate", so the data is judged only
      // where it matters.
      CheckValidate(send);
    }
  }

  // Only whole-number data chooses a target.
  void CheckValidate(const SendAction& send) {
    // The type decides, not the look of the value: 3 passes, while 3.0 and "3" go on to a finding.
    if (send.data && std::holds_alternative<std::int32_t>(send.data->value)) {
      return;
    }
    std::string advice = "give it data = N, the number of the target";
    if (send.data) {
      // A real without a fraction can be offered as a whole number: 3.0 gives "write data = 3",
      // while 2.5 keeps the general advice.
      if (const auto* real = std::get_if<float>(&send.data->value); real != nullptr && *real == std::floor(*real)) {
        advice = "write data = " + std::to_string(static_cast<long long>(*real));
      } else if (const auto* text = std::get_if<std::string>(&send.data->value)) {
        // A text with no plain number form keeps the general advice too.
        advice = PlainFormOf(*text).empty() ? advice : "write data = " + PlainFormOf(*text) + " without quotes";
      }
    }
    Report(diagnostics, Rule::MessageNotTaken, send.data ? send.data->pos : send.message.pos,
           std::string("\"Validate\" ") +
               (send.data ? "with the data " + ValueText(send.data->value) + ", which is no whole number,"
                          : "without data") +
               " changes nothing: TolvaneValidator on " + send.to.value + " keeps only whole-number data; " + advice);
  }

  void CheckStored(const StoredCheck& check) {
    // Class names of the whole catalog, each once although several scripts may share one, since
    // the list may be printed in the finding.
    std::vector<std::string> classes;
    for (const ScriptDescription& script : ScriptCatalog()) {
      for (const StoredUse& stored : script.stored) {
        if (std::find(classes.begin(), classes.end(), stored.className) == classes.end()) {
          classes.push_back(stored.className);
        }
      }
    }
    // Compared exactly, unlike script and message names: a class that differs only in letter case
    // counts as unknown.
    if (std::find(classes.begin(), classes.end(), check.className.value) == classes.end()) {
      const std::string nearest = DidYouMean(check.className.value, classes);
      Report(diagnostics, Rule::StoredUnknownName, check.className.pos,
             "no script stores under the class " + Quoted(check.className.value) + ", so nothing is ever stored there" +
                 (nearest.empty() ? "; the classes are " + QuotedList(classes) : nearest));
      // With an unknown class there are no storing scripts and no variables to compare, so the two
      // checks below would have nothing to go by.
      return;
    }
    // Does not end the check: an expectation can be on the wrong object and name a wrong variable,
    // and then gets both findings.
    CheckStoredOnItsObject(check);
    std::vector<std::string> variables;
    // Takes the variables of every script that stores under the class, not only of those on the
    // named object, so this judges the name alone.
    for (const ScriptDescription& script : ScriptCatalog()) {
      for (const StoredUse& stored : script.stored) {
        if (stored.className == check.className.value) {
          variables.push_back(stored.variable);
        }
      }
    }
    if (std::find(variables.begin(), variables.end(), check.variable.value) == variables.end()) {
      const std::string nearest = DidYouMean(check.variable.value, variables);
      Report(diagnostics, Rule::StoredUnknownName, check.variable.pos,
             Quoted(check.className.value) + " stores no variable " + Quoted(check.variable.value) +
                 ", so nothing is ever stored there" +
                 (nearest.empty() ? "; it stores " + QuotedList(variables) : nearest));
    }
  }

  // A class the catalog knows, on an object that carries none of the scripts
  // that store under it.
  void CheckStoredOnItsObject(const StoredCheck& check) {
    const ObjectDecl* object = world.Object(check.object.value);
    if (object == nullptr) {
      return;
    }
    // Never empty here: `CheckStored` has already found the class among what these same scripts
    // store, so the finding can always name at least one.
    std::vector<std::string> storing;
    for (const ScriptDescription& script : ScriptCatalog()) {
      if (std::any_of(script.stored.begin(), script.stored.end(),
                      [&](const StoredUse& stored) { return stored.className == check.className.value; })) {
        storing.push_back(script.name);
      }
    }
    // One matching script is enough. The same test serves the named object and then every object
    // of the level, to find where the class is really stored.
    const auto carries = [&storing](const ObjectDecl& on) {
      return std::any_of(on.scripts.begin(), on.scripts.end(), [&](const Located<std::string>& script) {
        return std::any_of(storing.begin(), storing.end(),
                           [&](const std::string& name) { return SameName(name, script.value); });
      });
    };
    if (carries(*object)) {
      return;
    }
    // The named object cannot be among these, having just failed the same test, so it is never
    // suggested in place of itself.
    std::vector<std::string> carriers;
    for (const ObjectDecl& other : level.objects) {
      if (carries(other)) {
        carriers.push_back(other.name.value);
      }
    }
    const std::string scripts = PlainList(storing);
    // The advice depends on how many objects carry such a script: one is offered as the likely
    // intent, none leads to giving the object the script, and several are listed to choose from.
    Report(diagnostics, Rule::StoredClassNotCarried, check.object.pos,
           object->name.value + " carries no script that stores under " + Quoted(check.className.value) + " (" +
               scripts + (storing.size() == 1 ? " does" : " do") + "), so nothing is ever stored there; " +
               (carriers.size() == 1 ? "did you mean " + Quoted(carriers.front()) + "?"
                : carriers.empty()   ? "give " + object->name.value + " " + scripts
                                     : "name one of " + QuotedList(carriers) + ", which carry it"));
  }

  const Level& level;
  const World& world;
  Diagnostics& diagnostics;
};

}  // namespace

void CheckTimeline(const Level& level, const World& world, Diagnostics& diagnostics) {
  // The rules object lives only for this statement, so the references it holds stay valid
  // throughout.
  TimelineRules(level, world, diagnostics).Check();
}

}  // namespace sim
