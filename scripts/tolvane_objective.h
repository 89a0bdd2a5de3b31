// TolvaneObjective: thirty-five minutes into the mission, or earlier when
// turned on, the objective locks itself and rolls a growing chance every
// thirty seconds until a roll relays "TurnOn" to its controlled objects.
#pragma once

#include "framework/persistent_int.h"
#include "framework/script.h"

class cScr_TolvaneObjective : public cScript {
public:
  cScr_TolvaneObjective(const char* scriptName, std::int32_t objectId);
  ~cScr_TolvaneObjective() override = default;
  void RegisterHandlers() override;

private:
  std::int32_t OnSim(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  std::int32_t OnTimer(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  std::int32_t OnTurnOn(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  std::int32_t OnEnoughAlready(const sScrMsg& message);
  std::int32_t OnItsComingToMe(const sScrMsg& message);
  bool RollTrigger() const;
  void StartRolling(const cScrValue& data);

  cScrPersistentInt m_iTriggerChance;
  cScrPersistentInt m_hSmallTimerHandle;
  cScrPersistentInt m_hBigTimerHandle;
};
