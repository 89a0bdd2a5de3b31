#include "scripts/unlink_on_contained.h"

#include <cstdio>

#include "framework/engine_pointers.h"
#include "framework/service_ref.h"
#include "scripts/player.h"
#include "support/links.h"

namespace {

constexpr std::int32_t kEnteredContainer = 2;

std::int32_t DestroyBackLink(ILinkSrv* links, ILinkCursor* cursor, void* /*context*/, std::intptr_t /*extra*/) {
  links->DestroyLink(cursor->CurrentId());
  return 1;
}

// For one marking link from the script's object to a marked object: every
// link back from the marked object goes, then the marking link itself.
// context is the script.
std::int32_t UnlinkMarked(ILinkSrv* links, ILinkCursor* cursor, void* context, std::intptr_t /*extra*/) {
  sLinkRecord marking{};
  cursor->CurrentLink(&marking);
  // To the walk an end of 0 means any object: a record without its ends
  // would have it remove links all over the level. Such a link is left alone.
  if (marking.source == 0 || marking.dest == 0) {
    char link[16];
    std::snprintf(link, sizeof link, "%d", static_cast<int>(cursor->CurrentId()));
    static_cast<cScr_ContainedUnlink*>(context)->ReportError("Marking link read without its ends, left alone: ", link);
    return 1;
  }
  ForEachLink(nullptr, marking.dest, marking.source, &DestroyBackLink, context, 0);
  links->DestroyLink(cursor->CurrentId());
  return 1;
}

}  // namespace

cScr_ContainedUnlink::cScr_ContainedUnlink(const char* scriptName, std::int32_t objectId)
    : cScript(scriptName, objectId), m_iAlreadyUnlinked(objectId, "cScr_ContainedUnlink", "m_iAlreadyUnlinked") {}

void cScr_ContainedUnlink::RegisterHandlers() {
  cScript::RegisterHandlers();
  RegisterHandler("BeginScript", &cScr_ContainedUnlink::OnBeginScript);
  RegisterHandler("Contained", &cScr_ContainedUnlink::OnContained);
}

std::int32_t cScr_ContainedUnlink::OnBeginScript(sScrMsg* /*message*/, cScrValue* /*reply*/,
                                                 std::uint32_t /*hostArg*/) {
  m_iAlreadyUnlinked.Initialise(0);
  return 0;
}

std::int32_t cScr_ContainedUnlink::OnContained(sScrMsg* message, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  if (m_iAlreadyUnlinked.Get() != 0) {
    return 0;
  }
  const auto* contained = static_cast<sContainedScrMsg*>(message);
  if (contained->event != kEnteredContainer) {
    return 1;
  }
  const cServiceRef<IObjectSrv> objects(g_pHost);
  if (contained->container != FindPlayer(objects.get())) {
    return 1;
  }
  ForEachLinkWithData("ScriptParams", ObjectId(), 0, "Unlink", -1, &UnlinkMarked, this, 0);
  // Done once, whether or not anything was marked.
  m_iAlreadyUnlinked.Set(1);
  return 0;
}
