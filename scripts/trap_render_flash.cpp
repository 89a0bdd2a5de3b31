#include "scripts/trap_render_flash.h"

#include "framework/engine_pointers.h"
#include "framework/service_ref.h"
#include "scripts/player.h"
#include "support/links.h"

// The engine shows the flash that the player's archetype links to. This
// points that link at the trap's flash while it lives and back where it was
// when it goes, also when a failure passes, so the archetype never keeps
// the trap's flash or loses its own.
class cScr_RenderFlash::cBorrowedFlash {
public:
  cBorrowedFlash(ILinkSrv* links, ILinkToolsSrv* tools, std::int32_t flavor, ::ObjectId archetype, ::ObjectId flash)
      : links(links),
        tools(tools),
        flavor(flavor),
        archetype(archetype),
        previous(ReplaceSingleLink(links, tools, flavor, archetype, flash)) {}
  ~cBorrowedFlash() { ReplaceSingleLink(links, tools, flavor, archetype, previous); }
  cBorrowedFlash(const cBorrowedFlash&) = delete;
  cBorrowedFlash& operator=(const cBorrowedFlash&) = delete;

private:
  ILinkSrv* links;
  ILinkToolsSrv* tools;
  std::int32_t flavor;
  ::ObjectId archetype;
  ::ObjectId previous;
};

void cScr_RenderFlash::RegisterHandlers() {
  cScript::RegisterHandlers();
  RegisterHandler("TurnOn", &cScr_RenderFlash::OnTurnOn);
}

::ObjectId cScr_RenderFlash::ReplaceSingleLink(ILinkSrv* links, ILinkToolsSrv* tools, std::int32_t flavor,
                                               ::ObjectId from, ::ObjectId to) {
  LinkId link = 0;
  links->FindLink(&link, flavor, from, 0);
  ::ObjectId previous = 0;
  if (link != 0) {
    sLinkRecord record{};
    tools->ReadLink(link, &record);
    previous = record.dest;
    links->DestroyLink(link);
  }
  if (to != 0) {
    LinkId created = 0;
    links->CreateLink(&created, flavor, from, to);
  }
  return previous;
}

std::int32_t cScr_RenderFlash::OnTurnOn(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  const cServiceRef<IObjectSrv> objects(g_pHost);
  const auto player = FindPlayer(objects.get());
  const cServiceRef<ITraitManager> traits(g_pHost);
  const auto archetype = traits->ArchetypeOf(player);
  if (archetype == 0 || player == 0) {
    return 0;
  }
  const cServiceRef<ILinkSrv> links(g_pHost);
  const cServiceRef<ILinkToolsSrv> tools(g_pHost);
  const std::int32_t flavor = tools->FlavorId("RenderFlash");
  LinkId trapLink = 0;
  links->FindLink(&trapLink, flavor, ObjectId(), 0);
  if (trapLink == 0) {
    return 0;
  }
  sLinkRecord trapFlash{};
  tools->ReadLink(trapLink, &trapFlash);
  // Every service is in hand before the archetype's link is touched.
  const cServiceRef<ICameraSrv> camera(g_pHost);
  const cServiceRef<ISoundScrSrv> sound(g_pHost);
  const cBorrowedFlash shown(links.get(), tools.get(), flavor, archetype, trapFlash.dest);
  const auto schema = GetFirstLinkDest("SoundDescription", ObjectId(), nullptr);
  if (schema != 0) {
    std::int32_t result = 0;
    sound->StartSchemaSound(&result, player, schema, 0);
  }
  camera->AttachToObject(player);
  camera->ReturnToObject(player);
  return 0;
}
