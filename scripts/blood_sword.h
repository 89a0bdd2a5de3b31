// BloodSword: while the weapon is in the player's inventory, each swing
// lights its attached particles and plays its sound; a long enough swing
// after using it from the inventory ends in a flash.
#pragma once

#include "framework/persistent_int.h"
#include "framework/script.h"

class cScr_BloodSword : public cScript {
public:
  cScr_BloodSword(const char* scriptName, std::int32_t objectId);
  ~cScr_BloodSword() override = default;
  void RegisterHandlers() override;

private:
  std::int32_t OnBeginScript(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  std::int32_t OnContained(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  std::int32_t OnFrobInvBegin(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  std::int32_t OnInvDeSelect(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  std::int32_t OnPhysMadePhysical(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  std::int32_t OnPhysMadeNonPhysical(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  void SetParticles(std::int32_t on);

  cScrPersistentInt m_iInInventory;
  std::int32_t m_iMadePhysicalTime = 0;
  bool m_bFrobbed = false;
};
