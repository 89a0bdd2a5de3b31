// TrapRenderFlash: shows the player the flash object the trap links to with
// "RenderFlash", with the sound of its "SoundDescription" schema.
#pragma once

#include "engine/services.h"
#include "framework/script.h"

class cScr_RenderFlash : public cScript {
public:
  using cScript::cScript;
  ~cScr_RenderFlash() override = default;
  void RegisterHandlers() override;

private:
  class cBorrowedFlash;

  std::int32_t OnTurnOn(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  // Leaves `from` with one link of the flavor less, and one to `to` unless
  // `to` is 0; answers where the removed link led, 0 when there was none.
  // (::ObjectId: in here ObjectId names the script's own id.)
  static ::ObjectId ReplaceSingleLink(ILinkSrv* links, ILinkToolsSrv* tools, std::int32_t flavor, ::ObjectId from,
                                      ::ObjectId to);
};
