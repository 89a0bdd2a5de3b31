#include "scripts/trap_relay_repeat.h"

#include "engine/script_host.h"
#include "framework/engine_pointers.h"
#include "framework/saturating.h"
#include "scripts/note_params.h"
#include "scripts/timers.h"
#include "scripts/turn_on_relay.h"

namespace {
constexpr const char kClassName[] = "cScr_RepeatingRelay";
constexpr const char kRepeatTimer[] = "Repeat";
}  // namespace

cScr_RepeatingRelay::cScr_RepeatingRelay(const char* scriptName, std::int32_t objectId)
    : cScript(scriptName, objectId),
      m_iRepeatCount(objectId, kClassName, "m_iRepeatCount"),
      m_hTimerHandle(objectId, kClassName, "m_hTimerHandle") {}

void cScr_RepeatingRelay::RegisterHandlers() {
  cScript::RegisterHandlers();
  RegisterHandler("BeginScript", &cScr_RepeatingRelay::OnBeginScript);
  RegisterHandler("TurnOn", &cScr_RepeatingRelay::OnTurnOn);
  RegisterHandler("Timer", &cScr_RepeatingRelay::OnTimer);
}

std::int32_t cScr_RepeatingRelay::OnBeginScript(sScrMsg* /*message*/, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  m_iRepeatCount.Initialise(0);
  m_hTimerHandle.Initialise(0);
  return 0;
}

std::int32_t cScr_RepeatingRelay::OnTurnOn(sScrMsg* message, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  const sParamPair params = ReadParamPair(ObjectId(), "repeat", "interval");
  const std::int32_t repeat = params.first;
  const std::int32_t interval = params.second;
  if (repeat <= 0) {
    return 0;
  }
  if (m_hTimerHandle.Get() != 0) {
    // A running series is lengthened; its timer keeps the period it has.
    m_iRepeatCount.Set(SaturatingAdd(m_iRepeatCount.Get(), repeat));
    return 0;
  }
  const std::int32_t stillToCome = repeat - 1;  // repeat > 0 here
  m_iRepeatCount.Set(stillToCome);
  const bool cameBack = RelayTurnOn(*this, *message);
  if (stillToCome == 0) {
    return 0;
  }
  // A relay loop may have brought a "TurnOn" back here that found no series
  // yet and started one: this one lengthens it rather than start a second
  // timer, which nothing would ever cancel. Only then can the handle have
  // changed since it was read.
  if (cameBack && m_hTimerHandle.Get() != 0) {
    m_iRepeatCount.Set(SaturatingAdd(m_iRepeatCount.Get(), stillToCome));
    return 0;
  }
  const cScrValue noData = IntValue(0);
  m_hTimerHandle.Set(g_pHost->ScheduleMessage(ObjectId(), kRepeatTimer, interval, 1, &noData));
  return 0;
}

std::int32_t cScr_RepeatingRelay::OnTimer(sScrMsg* message, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  if (!TimerNamed(message, kRepeatTimer)) {
    return 1;
  }
  RelayTurnOn(*this, *message);
  m_iRepeatCount.Set(SaturatingSub(m_iRepeatCount.Get(), 1));
  if (m_iRepeatCount.Get() != 0) {
    return 0;
  }
  // The series only ends by cancelling its periodic timer.
  StopStoredTimer(m_hTimerHandle);
  return 0;
}
