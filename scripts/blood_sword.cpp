#include "scripts/blood_sword.h"

#include "framework/engine_pointers.h"
#include "framework/service_ref.h"
#include "scripts/player.h"
#include "support/design_note.h"
#include "support/links.h"

namespace {

constexpr std::int32_t kEnteredContainer = 2;
// A physical phase must last longer than this, in message time, to flash.
constexpr std::int64_t kLongestPhaseWithoutFlash = 119;

std::int32_t SetGroupActive(ILinkSrv* /*links*/, ILinkCursor* cursor, void* /*context*/, std::intptr_t on) {
  sLinkRecord attachment{};
  cursor->CurrentLink(&attachment);
  const cServiceRef<IPGroupSrv> particles(g_pHost);
  particles->SetParticlesActive(attachment.source, static_cast<std::int32_t>(on));
  return 1;
}

}  // namespace

cScr_BloodSword::cScr_BloodSword(const char* scriptName, std::int32_t objectId)
    : cScript(scriptName, objectId), m_iInInventory(objectId, "cScr_BloodSword", "m_iInInventory") {}

void cScr_BloodSword::RegisterHandlers() {
  cScript::RegisterHandlers();
  RegisterHandler("BeginScript", &cScr_BloodSword::OnBeginScript);
  RegisterHandler("Contained", &cScr_BloodSword::OnContained);
  RegisterHandler("FrobInvBegin", &cScr_BloodSword::OnFrobInvBegin);
  RegisterHandler("InvDeSelect", &cScr_BloodSword::OnInvDeSelect);
  RegisterHandler("PhysMadePhysical", &cScr_BloodSword::OnPhysMadePhysical);
  RegisterHandler("PhysMadeNonPhysical", &cScr_BloodSword::OnPhysMadeNonPhysical);
}

// The particle groups attached to the weapon ("ParticleAttachement" is the
// flavor's own spelling).
void cScr_BloodSword::SetParticles(std::int32_t on) {
  ForEachLink("ParticleAttachement", 0, ObjectId(), &SetGroupActive, this, on);
}

std::int32_t cScr_BloodSword::OnBeginScript(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  m_iInInventory.Initialise(0);
  m_bFrobbed = false;
  m_iMadePhysicalTime = 0;
  return 0;
}

// Without a "Player" object, container 0 is taken for the player.
std::int32_t cScr_BloodSword::OnContained(sScrMsg* message, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  const auto* contained = static_cast<sContainedScrMsg*>(message);
  const cServiceRef<IObjectSrv> objects(g_pHost);
  if (contained->container != FindPlayer(objects.get())) {
    return 1;
  }
  m_iInInventory.Set(contained->event == kEnteredContainer ? 1 : 0);
  return 0;
}

std::int32_t cScr_BloodSword::OnFrobInvBegin(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  m_bFrobbed = true;
  return 0;
}

std::int32_t cScr_BloodSword::OnInvDeSelect(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  m_bFrobbed = false;
  return 0;
}

std::int32_t cScr_BloodSword::OnPhysMadePhysical(sScrMsg* message, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  if (m_iInInventory.Get() == 0) {
    return 1;
  }
  m_iMadePhysicalTime = message->time;
  SetParticles(1);
  const cServiceRef<ISoundScrSrv> sound(g_pHost);
  const char* tags = m_bFrobbed ? "Event Activate" : "Event ActiveLoop";
  std::int32_t result = 0;
  sound->StartTaggedSound(&result, ObjectId(), &tags, ObjectId(), 0, 0, 0);
  return 0;
}

std::int32_t cScr_BloodSword::OnPhysMadeNonPhysical(sScrMsg* message, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  if (m_iInInventory.Get() == 0) {
    return 1;
  }
  SetParticles(0);
  if (!m_bFrobbed) {
    // Only the looping sound needs stopping; "Event Activate" plays once.
    const cServiceRef<ISoundScrSrv> sound(g_pHost);
    const char* anySchema = "";
    std::int32_t result = 0;
    sound->StopSounds(&result, ObjectId(), &anySchema, 0);
  }
  if (GetParamInt(ObjectId(), "noflash") != 0 || !m_bFrobbed) {
    return 0;
  }
  // The difference of two 32-bit times need not fit in 32 bits.
  const std::int64_t phase = static_cast<std::int64_t>(message->time) - m_iMadePhysicalTime;
  if (phase > kLongestPhaseWithoutFlash) {
    const cServiceRef<IDarkPowerupsSrv> powerups(g_pHost);
    powerups->FlashFromObject(ObjectId());
    m_bFrobbed = false;
  }
  return 0;
}
