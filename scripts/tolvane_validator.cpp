#include "scripts/tolvane_validator.h"

#include <cstdio>

#include "engine/script_host.h"
#include "framework/engine_pointers.h"
#include "support/links.h"

cScr_Validator::cScr_Validator(const char* scriptName, std::int32_t objectId)
    : cScript(scriptName, objectId), m_iValidateParam(objectId, "cScr_Validator", "m_iValidateParam") {}

void cScr_Validator::RegisterHandlers() {
  cScript::RegisterHandlers();
  RegisterHandler("BeginScript", &cScr_Validator::OnBeginScript);
  RegisterHandler("TurnOn", &cScr_Validator::OnForward);
  RegisterHandler("TurnOff", &cScr_Validator::OnForward);
  RegisterHandler("Validate", &cScr_Validator::OnValidate);
}

std::int32_t cScr_Validator::OnBeginScript(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  m_iValidateParam.Initialise(0);
  return 0;
}

// Only an integer selects; any other data leaves the choice as it was.
std::int32_t cScr_Validator::OnValidate(sScrMsg* message, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  if (message->data1.type == kScrInt) {
    m_iValidateParam.Set(message->data1.value.i);
  }
  return 0;
}

// The message itself goes on, sender and data untouched, and the target's
// answer reaches the first sender through the reply passed on.
std::int32_t cScr_Validator::OnForward(sScrMsg* message, cScrValue* reply, std::uint32_t /*hostArg*/) {
  char selected[32];
  std::snprintf(selected, sizeof selected, "%d", static_cast<int>(m_iValidateParam.Get()));
  sLinkRecord target{};
  if (FindLinkWithData("ScriptParams", ObjectId(), 0, &target, selected, -1) == 0) {
    return 1;
  }
  const std::int32_t receiver = message->receiver;
  message->receiver = target.dest;
  StartDelivery(*message, message->messageName, [&] { g_pHost->DeliverMessage(message, reply); });
  message->receiver = receiver;
  return 0;
}
