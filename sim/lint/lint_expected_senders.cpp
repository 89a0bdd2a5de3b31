// Message expectations against what the sender's scripts send: one they never
// send as their object never comes from it.
#include <algorithm>

#include "sim/lint/lint_rules.h"
#include "sim/lint/lint_text.h"
#include "sim/lint/rules.h"
#include "sim/text/nearest.h"
#include "sim/text/quoted.h"

namespace sim {

namespace {

// A step may send anything from any object.
bool AStepSends(const Level& level, const std::string& message, const std::string& from) {
  return std::any_of(level.steps.begin(), level.steps.end(), [&](const Step& step) {
    const auto* send = std::get_if<SendAction>(&step.action);
    return send != nullptr && send->from && SameName(send->from->value, from) && SameName(send->message.value, message);
  });
}

// Whether a script of the catalog sends the message as its object: then it
// is no slip of the pen, only expected from the wrong object.
bool AnyScriptSends(const std::string& message) {
  for (const ScriptDescription& script : ScriptCatalog()) {
    for (const SendUse& send : script.sends) {
      if (send.FromItsObject() && SameName(send.message, message)) {
        return true;
      }
    }
  }
  return false;
}

// What the script on `object` sends, in words: its messages grouped by how
// they go, e.g. "TrapRelayRepeat sends "TurnOn" along its "ControlDevice"
// links". Forwarded messages are told apart, and its timers where the
// expectation waits for one, since neither comes from its object.
std::string SendsWords(const ScriptDescription& script, const std::string& object, const std::string& expected) {
  std::vector<std::string> routes;
  std::vector<std::vector<std::string>> names;
  std::vector<std::string> timers;
  std::vector<std::string> forwarded;
  std::string forwardRoute;
  for (const SendUse& send : script.sends) {
    if (send.route == SendRoute::TimerToItself) {
      AddOnce(timers, send.message);
    } else if (send.keepsSender) {
      AddOnce(forwarded, send.message);
      forwardRoute = RouteWords(send);
    } else {
      const std::string route = RouteWords(send);
      const auto at = std::find(routes.begin(), routes.end(), route);
      if (at == routes.end()) {
        routes.push_back(route);
        names.push_back({send.message});
      } else {
        AddOnce(names[static_cast<std::size_t>(at - routes.begin())], send.message);
      }
    }
  }
  std::string words = script.name + " sends ";
  if (routes.empty()) {
    words += forwarded.empty() ? "no message" : "no message as its object";
  }
  for (std::size_t i = 0; i < routes.size(); ++i) {
    words += (i == 0 ? "" : i + 1 == routes.size() ? " and " : ", ") + QuotedList(names[i]) + " " + routes[i];
  }
  if (!forwarded.empty()) {
    words += "; it forwards " + QuotedList(forwarded) + " " + forwardRoute + ": expect " +
             (forwarded.size() == 1 ? "it" : "them") + " from whatever sent " +
             (forwarded.size() == 1 ? "it" : "them") + " to " + object;
  }
  if (!timers.empty() && (SameName(expected, "Timer") || Among(timers, expected))) {
    words += "; its timers (" + QuotedList(timers) +
             ") come back to it as \"Timer\" from the engine: expect \"Timer\" without from";
  }
  return words;
}

void CheckExpectation(const Level& level, const World& world, const MessageExpectation& expected,
                      Diagnostics& diagnostics) {
  if (!expected.from) {
    return;
  }
  const ObjectDecl* sender = world.Object(expected.from->value);
  if (sender == nullptr || sender->scripts.empty() || AStepSends(level, expected.message.value, sender->name.value)) {
    return;
  }
  std::vector<std::string> sent;
  std::string told;
  for (const auto& name : sender->scripts) {
    const ScriptDescription* script = FindScript(name.value);
    if (script == nullptr) {
      return;  // a script the catalog does not describe may send anything
    }
    for (const SendUse& send : script->sends) {
      if (send.FromItsObject()) {
        AddOnce(sent, send.message);
      }
    }
    told += (told.empty() ? "" : "; ") + SendsWords(*script, sender->name.value, expected.message.value);
  }
  if (Among(sent, expected.message.value)) {
    return;
  }
  Report(diagnostics, Rule::MessageNeverSent, expected.message.pos,
         "no script on " + sender->name.value + " sends " + Quoted(expected.message.value) +
             ", so it never comes from there: " + told +
             (AnyScriptSends(expected.message.value) ? "" : DidYouMean(expected.message.value, sent)));
}

}  // namespace

void CheckExpectedSenders(const Level& level, const World& world, Diagnostics& diagnostics) {
  for (const Expectation& expectation : level.expectations) {
    if (const auto* message = std::get_if<MessageExpectation>(&expectation.what)) {
      CheckExpectation(level, world, *message, diagnostics);
    }
  }
}

}  // namespace sim
