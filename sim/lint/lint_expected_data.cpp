// Message expectations whose data is a text where every sender of the
// message sends a whole number: "TurnOn (0)" never equals the text "0".
#include <algorithm>

#include "sim/catalog/send_reach.h"
#include "sim/lint/lint_link_data.h"
#include "sim/lint/lint_rules.h"
#include "sim/lint/lint_text.h"
#include "sim/lint/rules.h"
#include "sim/text/quoted.h"

namespace sim {

namespace {

// What could send the message to the expected receiver (from the expected
// sender, where one is named): whether every one of them sends a whole
// number, and the first script that does, to name.
struct Senders {
  bool allNumbers = true;
  const ScriptDescription* first = nullptr;
};

// Whether `object` sends the message to `to` along one of its links, with
// what data; a script the catalog does not describe may send anything.
void AddSends(const World& world, const ObjectDecl& object, const MessageExpectation& expected, Senders& senders) {
  for (const auto& name : object.scripts) {
    const ScriptDescription* script = FindScript(name.value);
    if (script == nullptr) {
      senders.allNumbers = false;
      return;
    }
    for (const SendUse& send : script->sends) {
      if (!SendReaches(send, expected.message.value, object.name.value, expected.to.value, world.Links())) {
        continue;
      }
      if (!send.integerData) {
        senders.allNumbers = false;
        return;
      }
      if (senders.first == nullptr && send.FromItsObject()) {
        senders.first = script;
      }
    }
  }
}

Senders SendersOf(const Level& level, const World& world, const MessageExpectation& expected) {
  Senders senders;
  // A text a step sends may come to the receiver, straight or forwarded with
  // its sender kept.
  const bool aStepSendsText = std::any_of(level.steps.begin(), level.steps.end(), [&](const Step& step) {
    const auto* send = std::get_if<SendAction>(&step.action);
    return send != nullptr && SameName(send->message.value, expected.message.value) && send->data &&
           std::holds_alternative<std::string>(send->data->value);
  });
  if (aStepSendsText) {
    senders.allNumbers = false;
    return senders;
  }
  for (const ObjectDecl& object : world.Objects()) {
    if (!expected.from || SameName(object.name.value, expected.from->value)) {
      AddSends(world, object, expected, senders);
    }
  }
  return senders;
}

void CheckExpectation(const Level& level, const World& world, const MessageExpectation& expected,
                      Diagnostics& diagnostics) {
  const auto* text = expected.data ? std::get_if<std::string>(&expected.data->value) : nullptr;
  if (text == nullptr) {
    return;
  }
  const std::string number = IsPlainNumber(*text) ? *text : PlainFormOf(*text);
  if (number.empty()) {
    return;
  }
  const Senders senders = SendersOf(level, world, expected);
  if (!senders.allNumbers || senders.first == nullptr) {
    return;
  }
  Report(diagnostics, Rule::ExpectDataTextForInteger, expected.data->pos,
         "the data " + Quoted(*text) + " is a text, and " + senders.first->name + " sends " +
             Quoted(expected.message.value) + " to " + expected.to.value +
             " with a whole number, which never equals a text: this never matches; write data = " + number);
}

}  // namespace

void CheckExpectedData(const Level& level, const World& world, Diagnostics& diagnostics) {
  for (const Expectation& expectation : level.expectations) {
    if (const auto* message = std::get_if<MessageExpectation>(&expectation.what)) {
      CheckExpectation(level, world, *message, diagnostics);
    }
  }
}

}  // namespace sim
