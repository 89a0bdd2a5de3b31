#include "sim/run/held_accounts.h"

#include <algorithm>

#include "engine/ascii_case.h"
#include "sim/catalog/held_by_lock.h"
#include "sim/catalog/send_reach.h"

namespace sim {

namespace {

// Whether the script on `object` sends the message to the expected receiver
// along one of the level's links.
bool Sends(const Level& level, const ObjectDecl& object, const ScriptDescription& script,
           const MessageExpectation& expected) {
  return std::any_of(script.sends.begin(), script.sends.end(), [&](const SendUse& send) {
    return SendReaches(send, expected.message.value, object.name.value, expected.to.value, level.links);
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
