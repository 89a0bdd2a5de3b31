#include "scripts/trap_disarm_player.h"

#include "framework/engine_pointers.h"
#include "framework/service_ref.h"
#include "scripts/player.h"
#include "support/links.h"

namespace {

// The archetypes whose descendants are taken, tested in this order.
constexpr ObjectId kConfiscated[] = {-235, -59, -140, -1953, -2546};

bool IsConfiscated(IObjectSrv* objects, ObjectId item) {
  for (const ObjectId archetype : kConfiscated) {
    std::int32_t descends = 0;
    objects->DescendsFrom(&descends, item, archetype);
    if (descends != 0) {
      return true;
    }
  }
  return false;
}

struct sConfiscation {
  IObjectSrv* objects;
  ObjectId into;
};

// One "Contains" link of the player. The item leaves the inventory while the
// walk goes on; the walk always continues to the last link.
std::int32_t ConfiscateItem(ILinkSrv* /*links*/, ILinkCursor* cursor, void* context, std::intptr_t /*extra*/) {
  const auto* confiscation = static_cast<const sConfiscation*>(context);
  sLinkRecord contained{};
  cursor->CurrentLink(&contained);
  const ObjectId item = contained.dest;
  if (!IsConfiscated(confiscation->objects, item)) {
    return 1;
  }
  const cServiceRef<IContainSrv> contain(g_pHost);
  contain->TakeOut(item, 0);
  contain->PutInto(item, confiscation->into, 0, 1);
  return 1;
}

}  // namespace

void cScr_DisarmPlayer::RegisterHandlers() {
  cScript::RegisterHandlers();
  RegisterHandler("TurnOn", &cScr_DisarmPlayer::OnTurnOn);
  RegisterHandler("TurnOff", &cScr_DisarmPlayer::OnTurnOff);
}

// To the link walk 0 means any object: with 0 for a missing player it would
// empty every container of the level, and the hand-back would go to no
// object at all.
::ObjectId cScr_DisarmPlayer::PlayerOrReport(IObjectSrv* objects, const char* messageName) {
  const auto player = FindPlayer(objects);
  if (player == 0) {
    ReportError("No object is named \"Player\", nothing done on ", messageName);
  }
  return player;
}

std::int32_t cScr_DisarmPlayer::OnTurnOn(sScrMsg* message, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  const cServiceRef<IObjectSrv> objects(g_pHost);
  const auto player = PlayerOrReport(objects.get(), message->messageName);
  if (player == 0) {
    return 0;
  }
  sConfiscation confiscation{objects.get(), ObjectId()};
  ForEachLink("Contains", player, 0, &ConfiscateItem, &confiscation, 0);
  return 0;
}

std::int32_t cScr_DisarmPlayer::OnTurnOff(sScrMsg* message, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  const cServiceRef<IObjectSrv> objects(g_pHost);
  const auto player = PlayerOrReport(objects.get(), message->messageName);
  if (player == 0) {
    return 0;
  }
  const cServiceRef<IContainSrv> contain(g_pHost);
  contain->TransferContents(ObjectId(), player, 1);
  return 0;
}
