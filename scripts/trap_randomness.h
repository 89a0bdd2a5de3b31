// TrapRandomness: passes "TurnOn" and "TurnOff" on to one "ControlDevice"
// target chosen at random, as if its own object had sent them.
#pragma once

#include "framework/script.h"

class cScr_Randomness : public cScript {
public:
  using cScript::cScript;
  ~cScr_Randomness() override = default;
  void RegisterHandlers() override;

private:
  std::int32_t OnTurnOnOrOff(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
};
