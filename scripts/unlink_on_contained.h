// UnlinkOnContained: the first time the player takes the object, removes the
// links back from every object it marks with "ScriptParams" "Unlink".
#pragma once

#include "framework/persistent_int.h"
#include "framework/script.h"

class cScr_ContainedUnlink : public cScript {
public:
  cScr_ContainedUnlink(const char* scriptName, std::int32_t objectId);
  ~cScr_ContainedUnlink() override = default;
  void RegisterHandlers() override;

private:
  std::int32_t OnBeginScript(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  std::int32_t OnContained(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);

  cScrPersistentInt m_iAlreadyUnlinked;
};
