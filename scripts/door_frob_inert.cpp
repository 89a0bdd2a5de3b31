#include "scripts/door_frob_inert.h"

#include "framework/engine_pointers.h"
#include "framework/service_ref.h"
#include "support/design_note.h"
#include "support/links.h"

namespace {

constexpr const char kFrobInert[] = "FrobInert";

// Door states as this script supplies them; only closed (0) versus anything
// else matters to the marked objects.
constexpr std::int32_t kClosed = 0;
constexpr std::int32_t kDead = 1;
constexpr std::int32_t kOpening = 3;

// extra carries the door state.
std::int32_t MatchDoorState(ILinkSrv* /*links*/, ILinkCursor* cursor, void* /*context*/, std::intptr_t extra) {
  sLinkRecord marking{};
  cursor->CurrentLink(&marking);
  if (extra != kClosed) {
    DetachMetapropertyByName(kFrobInert, marking.dest);
  } else {
    AttachMetapropertyByName(kFrobInert, marking.dest);
  }
  return 1;
}

}  // namespace

cScr_DoorFrobInert::cScr_DoorFrobInert(const char* scriptName, std::int32_t objectId)
    : cScript(scriptName, objectId), m_iDoorIsDead(objectId, "cScr_DoorFrobInert", "m_iDoorIsDead") {}

void cScr_DoorFrobInert::RegisterHandlers() {
  cScript::RegisterHandlers();
  RegisterHandler("Sim", &cScr_DoorFrobInert::OnSim);
  RegisterHandler("DoorOpening", &cScr_DoorFrobInert::OnDoorOpening);
  RegisterHandler("DoorClose", &cScr_DoorFrobInert::OnDoorClose);
  RegisterHandler("Slain", &cScr_DoorFrobInert::OnSlain);
  RegisterHandler("Destroy", &cScr_DoorFrobInert::OnDestroy);
}

void cScr_DoorFrobInert::ApplyToMarked(std::int32_t doorState) {
  ForEachLinkWithData("ScriptParams", ObjectId(), 0, kFrobInert, -1, &MatchDoorState, this, doorState);
}

std::int32_t cScr_DoorFrobInert::OnSim(sScrMsg* message, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  if (static_cast<sSimMsg*>(message)->starting == 0) {
    return 1;
  }
  // The script has no "BeginScript": its start value is stored here.
  m_iDoorIsDead.Initialise(0);
  const cServiceRef<IDoorSrv> doors(g_pHost);
  std::int32_t state = doors->ReadDoorState(ObjectId());
  if (m_iDoorIsDead.Get() != 0) {
    state = kDead;
  }
  ApplyToMarked(state);
  return 1;
}

std::int32_t cScr_DoorFrobInert::OnDoorOpening(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  ApplyToMarked(kOpening);
  return 0;
}

std::int32_t cScr_DoorFrobInert::OnDoorClose(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  if (m_iDoorIsDead.Get() != 0) {
    return 0;
  }
  ApplyToMarked(kClosed);
  return 0;
}

std::int32_t cScr_DoorFrobInert::OnSlain(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  if (GetParamInt(ObjectId(), "breakable") == 0) {
    return 1;
  }
  // The marked objects stay as they are until the door next moves or the
  // simulation restarts.
  m_iDoorIsDead.Set(1);
  return 0;
}

std::int32_t cScr_DoorFrobInert::OnDestroy(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  ApplyToMarked(kDead);
  m_iDoorIsDead.Set(1);
  return 0;
}
