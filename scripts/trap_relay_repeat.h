// TrapRelayRepeat: turns one "TurnOn" into a series of "TurnOn" relays along
// its "ControlDevice" links, "repeat" in all, every "interval" milliseconds.
#pragma once

#include "framework/persistent_int.h"
#include "framework/script.h"

class cScr_RepeatingRelay : public cScript {
public:
  cScr_RepeatingRelay(const char* scriptName, std::int32_t objectId);
  ~cScr_RepeatingRelay() override = default;
  void RegisterHandlers() override;

private:
  std::int32_t OnBeginScript(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  std::int32_t OnTurnOn(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  std::int32_t OnTimer(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);

  cScrPersistentInt m_iRepeatCount;
  cScrPersistentInt m_hTimerHandle;
};
