#include "scripts/trap_random_timer.h"

#include "engine/script_host.h"
#include "framework/engine_pointers.h"
#include "framework/service_ref.h"
#include "scripts/note_params.h"
#include "scripts/timers.h"
#include "support/links.h"

namespace {
constexpr const char kClassName[] = "cScr_RandomTimer";
}

cScr_RandomTimer::cScr_RandomTimer(const char* scriptName, std::int32_t objectId)
    : cScript(scriptName, objectId),
      m_iDeferred(objectId, kClassName, "m_iDeferred"),
      m_hTimerHandle(objectId, kClassName, "m_hTimerHandle") {}

void cScr_RandomTimer::RegisterHandlers() {
  cScript::RegisterHandlers();
  RegisterHandler("BeginScript", &cScr_RandomTimer::OnBeginScript);
  RegisterHandler("TurnOn", &cScr_RandomTimer::OnTurnOn);
  RegisterHandler("Timer", &cScr_RandomTimer::OnTimer);
  RegisterHandler("NowLocked", &cScr_RandomTimer::OnNowLocked);
  RegisterHandler("NowUnlocked", &cScr_RandomTimer::OnNowUnlocked);
}

// Bounds are used as the designer wrote them, unordered and unclamped; the
// engine's draw decides what a reversed range gives.
void cScr_RandomTimer::ArmTimer(const char* messageName, const cScrValue& data) {
  const sParamPair bounds = ReadParamPair(ObjectId(), "min_time", "max_time");
  const cServiceRef<IDataSrv> random(g_pHost);
  const std::int32_t delay = random->DrawRandomInt(bounds.first, bounds.second);
  CancelStoredTimer(m_hTimerHandle);
  m_hTimerHandle.Set(g_pHost->ScheduleMessage(ObjectId(), messageName, delay, 0, &data));
}

std::int32_t cScr_RandomTimer::OnBeginScript(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  m_iDeferred.Initialise(0);
  m_hTimerHandle.Initialise(0);
  return 0;
}

std::int32_t cScr_RandomTimer::OnTurnOn(sScrMsg* message, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  const std::int32_t self = ObjectId();
  const cServiceRef<ILockSrv> lock(g_pHost);
  if (lock->TestLocked(&self) != 0) {
    // A timer already pending keeps running; only the start is held back.
    m_iDeferred.Set(1);
    return 0;
  }
  ArmTimer(message->messageName, message->data1);
  return 0;
}

std::int32_t cScr_RandomTimer::OnTimer(sScrMsg* message, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  if (!TimerNamed(message, "TurnOn") && !TimerNamed(message, "TurnOff")) {
    return 1;
  }
  // The relay carries the timer's own data value, not an integer.
  const auto* timer = static_cast<sScrTimerMsg*>(message);
  StartDelivery(*message, timer->timerName, [&] { SendToControlDevices(timer->timerName, ObjectId(), timer->data1); });
  return 0;
}

std::int32_t cScr_RandomTimer::OnNowLocked(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  if (StopStoredTimer(m_hTimerHandle)) {
    m_iDeferred.Set(1);
  }
  return 0;
}

std::int32_t cScr_RandomTimer::OnNowUnlocked(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  if (m_iDeferred.Get() == 0) {
    return 0;
  }
  // Whatever start was held back, the resumed one is a plain "TurnOn".
  ArmTimer("TurnOn", IntValue(0));
  m_iDeferred.Set(0);
  return 0;
}
