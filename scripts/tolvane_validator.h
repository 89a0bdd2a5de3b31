// TolvaneValidator: a selector. "Validate" with an integer chooses the
// target; "TurnOn" and "TurnOff" go on to the one "ScriptParams" link whose
// data is that integer in decimal.
#pragma once

#include "framework/persistent_int.h"
#include "framework/script.h"

class cScr_Validator : public cScript {
public:
  cScr_Validator(const char* scriptName, std::int32_t objectId);
  ~cScr_Validator() override = default;
  void RegisterHandlers() override;

private:
  std::int32_t OnBeginScript(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  std::int32_t OnForward(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  std::int32_t OnValidate(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);

  cScrPersistentInt m_iValidateParam;
};
