// TrapRandomTimer: re-sends "TurnOn" along its "ControlDevice" links after a
// random delay; held back while its object is locked.
#pragma once

#include "framework/persistent_int.h"
#include "framework/script.h"

class cScr_RandomTimer : public cScript {
public:
  cScr_RandomTimer(const char* scriptName, std::int32_t objectId);
  ~cScr_RandomTimer() override = default;
  void RegisterHandlers() override;

private:
  std::int32_t OnBeginScript(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  std::int32_t OnTurnOn(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  std::int32_t OnTimer(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  std::int32_t OnNowLocked(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  std::int32_t OnNowUnlocked(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  void ArmTimer(const char* messageName, const cScrValue& data);

  cScrPersistentInt m_iDeferred;
  cScrPersistentInt m_hTimerHandle;
};
