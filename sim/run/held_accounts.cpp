#include "sim/run/held_accounts.h"

#include <algorithm>

#include "engine/ascii_case.h"
#include "sim/catalog/held_by_lock.h"

namespace sim {

namespace {

// Whether the script on `object` sends the message to the expected receiver
// along one of the level's links.
bool Sends(const Level& level, const ObjectDecl& object, const ScriptDescription& script,
           const MessageExpectation& expected) {
  return std::any_of(script.sends.begin(), script.sends.end(), [&](const SendUse& send) {
    if (send.route == SendRoute::TimerToItself || !EqualNoCase(send.message, expected.message.value)) {
      return false;
    }
    return std::any_of(level.links.begin(), level.links.end(), [&](const LinkDecl& link) {
      return EqualNoCase(link.flavor.value, send.flavor) && EqualNoCase(link.from.value, object.name.value) &&
             EqualNoCase(link.to.value, expected.to.value);
    });
  });
}

// "; Chooser is locked from the start ..." for each sender the lock holds.
std::string HeldSenders(const Level& level, const MessageExpectation& expected) {
  std::string words;
  for (const ObjectDecl& object : level.objects) {
    if (expected.from && !EqualNoCase(object.name.value, expected.from->value)) {
      continue;
    }
    for (const HeldByLock& held : HeldForGood(level, object)) {
      if (Sends(level, object, *held.script, expected)) {
        words += "; " + HeldWords(object, held);
      }
    }
  }
  return words;
}

}  // namespace

void ExplainHeldByLock(const Level& level, std::vector<ExpectationResult>& results) {
  for (const Expectation& expectation : level.expectations) {
    const auto* message = std::get_if<MessageExpectation>(&expectation.what);
    if (message == nullptr) {
      continue;
    }
    for (ExpectationResult& result : results) {
      if (!result.held && result.pos.line == expectation.pos.line && result.pos.column == expectation.pos.column) {
        result.account += HeldSenders(level, *message);
      }
    }
  }
}

}  // namespace sim
