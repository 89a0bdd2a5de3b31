#include "scripts/tolvane_objective.h"

#include "engine/script_host.h"
#include "framework/engine_pointers.h"
#include "framework/out_value.h"
#include "framework/service_ref.h"
#include "scripts/timers.h"
#include "scripts/turn_on_relay.h"

namespace {

constexpr const char kClassName[] = "cScr_TolvaneObjective";
constexpr std::int32_t kInitialChance = 24;
constexpr std::int32_t kEnoughAlreadyDelay = 2100000;  // 35 minutes
constexpr std::int32_t kRollPeriod = 30000;            // 30 seconds
constexpr std::int32_t kHighestChance = 66;

// From 24 the chance runs 26, 28, ... 50, then 51, 52, ... 66 and stays;
// a chance above the steps, set by someone else, is left as it is.
std::int32_t ChanceStep(std::int32_t chance) {
  if (chance <= 49) {
    return 2;
  }
  return chance < kHighestChance ? 1 : 0;
}

void Lock(IPropertySrv* properties, ObjectId object) {
  const cScrValue locked = IntValue(1);
  properties->WriteProperty(object, "Locked", &locked);
}

}  // namespace

cScr_TolvaneObjective::cScr_TolvaneObjective(const char* scriptName, std::int32_t objectId)
    : cScript(scriptName, objectId),
      m_iTriggerChance(objectId, kClassName, "m_iTriggerChance"),
      m_hSmallTimerHandle(objectId, kClassName, "m_hSmallTimerHandle"),
      m_hBigTimerHandle(objectId, kClassName, "m_hBigTimerHandle") {}

void cScr_TolvaneObjective::RegisterHandlers() {
  cScript::RegisterHandlers();
  RegisterHandler("Sim", &cScr_TolvaneObjective::OnSim);
  RegisterHandler("Timer", &cScr_TolvaneObjective::OnTimer);
  RegisterHandler("TurnOn", &cScr_TolvaneObjective::OnTurnOn);
}

// c percent succeeds with probability c/100 for a draw in [0, 1). Worked out
// in double, so that the result does not depend on how the floating-point
// unit rounds: c/100 and the draw then differ only where they truly do.
bool cScr_TolvaneObjective::RollTrigger() const {
  const cServiceRef<IDataSrv> random(g_pHost);
  const double draw = random->DrawRandomReal();
  return static_cast<double>(m_iTriggerChance.Get()) / 100.0 > draw;
}

// Only one repeating roll may run: a stored one still running would
// otherwise roll on, orphaned, and relay "TurnOn" again and again.
void cScr_TolvaneObjective::StartRolling(const cScrValue& data) {
  CancelStoredTimer(m_hSmallTimerHandle);
  m_hSmallTimerHandle.Set(g_pHost->ScheduleMessage(ObjectId(), "ItsComingToMe", kRollPeriod, 1, &data));
}

std::int32_t cScr_TolvaneObjective::OnSim(sScrMsg* message, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  if (static_cast<sSimMsg*>(message)->starting == 0) {
    return 1;
  }
  m_iTriggerChance.Initialise(kInitialChance);
  m_hSmallTimerHandle.Initialise(0);
  m_hBigTimerHandle.Initialise(0);
  if (m_hBigTimerHandle.Get() != 0) {
    return 1;
  }
  const cScrValue data = IntValue(0);
  m_hBigTimerHandle.Set(g_pHost->ScheduleMessage(ObjectId(), "EnoughAlready", kEnoughAlreadyDelay, 0, &data));
  return 1;
}

std::int32_t cScr_TolvaneObjective::OnTimer(sScrMsg* message, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  if (TimerNamed(message, "EnoughAlready")) {
    return OnEnoughAlready(*message);
  }
  if (TimerNamed(message, "ItsComingToMe")) {
    return OnItsComingToMe(*message);
  }
  return 1;
}

std::int32_t cScr_TolvaneObjective::OnEnoughAlready(const sScrMsg& message) {
  m_hBigTimerHandle.Set(0);
  bool triggered = false;
  {
    const cServiceRef<IPropertySrv> properties(g_pHost);
    Lock(properties.get(), ObjectId());
    triggered = RollTrigger();
    if (!triggered) {
      StartRolling(IntValue(1));
    }
  }
  if (!triggered) {
    return 1;
  }
  RelayTurnOn(*this, message);
  return 0;
}

std::int32_t cScr_TolvaneObjective::OnItsComingToMe(const sScrMsg& message) {
  const std::int32_t chance = m_iTriggerChance.Get();
  if (const std::int32_t step = ChanceStep(chance); step != 0) {
    m_iTriggerChance.Set(chance + step);
  }
  if (!RollTrigger()) {
    return 1;
  }
  StopStoredTimer(m_hSmallTimerHandle);
  RelayTurnOn(*this, message);
  return 0;
}

std::int32_t cScr_TolvaneObjective::OnTurnOn(sScrMsg* message, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  const cServiceRef<IPropertySrv> properties(g_pHost);
  cScrOutValue locked(IntValue(0));
  if (properties->HasProperty(ObjectId(), "Locked") != 0) {
    properties->ReadProperty(locked.Out(), ObjectId(), "Locked", nullptr);
  }
  // A text or vector there says nothing of a lock: it reads as 0.
  if (locked.Word() != 0) {
    return 1;
  }
  StopStoredTimer(m_hBigTimerHandle);
  if (RollTrigger()) {
    RelayTurnOn(*this, *message);
  } else {
    StartRolling(locked.Scalar());
  }
  Lock(properties.get(), ObjectId());
  return 0;
}
