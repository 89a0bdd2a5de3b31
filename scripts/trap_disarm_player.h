// TrapDisarmPlayer: on "TurnOn" takes the player's weapons and tools of five
// archetypes into the trap's object; on "TurnOff" gives back all it holds.
#pragma once

#include "engine/services.h"
#include "framework/script.h"

class cScr_DisarmPlayer : public cScript {
public:
  using cScript::cScript;
  ~cScr_DisarmPlayer() override = default;
  void RegisterHandlers() override;

private:
  std::int32_t OnTurnOn(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  std::int32_t OnTurnOff(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  // The player, or 0 after a debug line saying why the message does nothing.
  // (::ObjectId: in here ObjectId names the script's own id.)
  ::ObjectId PlayerOrReport(IObjectSrv* objects, const char* messageName);
};
