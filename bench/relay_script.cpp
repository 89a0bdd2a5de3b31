/*
 * Registers one shared handler for each relay message after the base script's own handlers; it
 * counts the call and answers 0.
 */
#include "bench/relay_script.h"

#include "bench/relay_names.h"

namespace bench {

void RelayScript::RegisterHandlers() {
  cScript::RegisterHandlers();
  for (const char* name : kRelayMessages) {
    RegisterHandler(name, &RelayScript::OnMessage);
  }
}

std::int32_t RelayScript::OnMessage(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  ++handled;
  return 0;
}

}  // namespace bench
