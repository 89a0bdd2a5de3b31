// DoorFrobInert: keeps the objects a door marks with "ScriptParams"
// "FrobInert" frob-inert while the door is closed and alive.
#pragma once

#include "framework/persistent_int.h"
#include "framework/script.h"

class cScr_DoorFrobInert : public cScript {
public:
  cScr_DoorFrobInert(const char* scriptName, std::int32_t objectId);
  ~cScr_DoorFrobInert() override = default;
  void RegisterHandlers() override;

private:
  std::int32_t OnSim(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  std::int32_t OnDoorOpening(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  std::int32_t OnDoorClose(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  std::int32_t OnSlain(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  std::int32_t OnDestroy(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  void ApplyToMarked(std::int32_t doorState);

  cScrPersistentInt m_iDoorIsDead;
};
