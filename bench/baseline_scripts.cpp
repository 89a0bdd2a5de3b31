/*
 * Answers a script's messages through two interchangeable name lookups. HandleMessage asks the
 * subclass's Find for a member function by message name and runs it on the instance; a name that
 * Find does not know answers 1. Lifetime goes by reference count: an instance starts at zero, so
 * its creator calls AddRef first, and the Release that brings the count back to zero deletes it.
 */
#include "bench/baseline_scripts.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <iterator>

#include "engine/ascii_case.h"

namespace bench {

BaselineScript::BaselineScript(const char* name, std::int32_t objectId)
    : scriptName(new char[std::strlen(name) + 1]), objectId(objectId) {
  std::memcpy(scriptName, name, std::strlen(name) + 1);
}

BaselineScript::~BaselineScript() { delete[] scriptName; }

HRESULT COM_CALL BaselineScript::QueryInterface(const GUID& iid, void** out) {
  if (SameGuid(iid, IID_IUnknown) || SameGuid(iid, IID_IScript)) {
    *out = static_cast<IScript*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG COM_CALL BaselineScript::AddRef() { return static_cast<ULONG>(++refCount); }

ULONG COM_CALL BaselineScript::Release() {
  // Without this test a Release on a count of zero would take it to -1, and a later AddRef would
  // only bring it back to 0.
  if (refCount == 0) {
    return 0;
  }
  if (--refCount == 0) {
    // The object is gone after this, so the return below is a constant and reads no member.
    delete this;
    return 0;
  }
  return static_cast<ULONG>(refCount);
}

std::int32_t COM_CALL BaselineScript::HandleMessage(sScrMsg* message, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  try {
    const Handler handler = Find(message->messageName);
    std::int32_t result = handler != nullptr ? (this->*handler)(message) : 1;
    // Neither Find knows "Sim", so result is 1 up to here and has to be replaced by 0.
    if (EqualNoCase(message->messageName, "Sim")) {
      simRunning = static_cast<sSimMsg*>(message)->starting;
      result = 0;
    }
    return result;
  } catch (const std::exception&) {
    return 1;
  }
}

std::int32_t BaselineScript::OnMessage(sScrMsg* /*message*/) {
  ++handled;
  return 0;
}

std::int32_t BaselineScript::OnTimer(sScrMsg* message) {
  const char* timerName = static_cast<sScrTimerMsg*>(message)->timerName;
  // The null test comes first, so the comparisons get a real name.
  if (timerName == nullptr || (!EqualNoCase(timerName, "TurnOn") && !EqualNoCase(timerName, "TurnOff"))) {
    return 1;
  }
  ++handled;
  return 0;
}

std::int32_t BaselineScript::OnScriptPtrQuery(sScrMsg* message) {
  auto* query = static_cast<sScrPtrQueryMsg*>(message);
  // On a mismatch the result slot keeps what it held, and a query never adds to handled.
  if (!EqualNoCase(query->queriedName, scriptName)) {
    return 1;
  }
  *query->resultSlot = this;
  return 0;
}

BaselineScript::Handler StaticTableScript::Find(const char* name) const {
  struct Entry {
    const char* name;
    Handler handler;
  };
  // Sorted case-insensitively, as a binary search needs.
  static const Entry table[] = {
      {"BeginScript", &StaticTableScript::OnMessage}, {"NowLocked", &StaticTableScript::OnMessage},
      {"NowUnlocked", &StaticTableScript::OnMessage}, {"ScriptPtrQuery", &StaticTableScript::OnScriptPtrQuery},
      {"Timer", &StaticTableScript::OnTimer},         {"TurnOn", &StaticTableScript::OnMessage},
  };
  // Finds the first entry not less than the name, which need not be equal: "Sim" lands on "Timer",
  // and the comparison after the search turns that into null. A name past "TurnOn" gives the end.
  const auto* found =
      std::lower_bound(std::begin(table), std::end(table), name,
                       [](const Entry& entry, const char* key) { return CompareNoCase(entry.name, key) < 0; });
  return found != std::end(table) && EqualNoCase(found->name, name) ? found->handler : nullptr;
}

BaselineScript::Handler HashSwitchScript::Find(const char* name) const {
  const char* expected = nullptr;
  Handler handler = &HashSwitchScript::OnMessage;
  // The labels are hashes computed at compile time, so two listed names with the same hash would
  // not compile.
  switch (FoldedHash(name)) {
    case FoldedHash("ScriptPtrQuery"):
      expected = "ScriptPtrQuery";
      handler = &HashSwitchScript::OnScriptPtrQuery;
      break;
    case FoldedHash("BeginScript"):
      expected = "BeginScript";
      break;
    case FoldedHash("TurnOn"):
      expected = "TurnOn";
      break;
    case FoldedHash("Timer"):
      expected = "Timer";
      handler = &HashSwitchScript::OnTimer;
      break;
    case FoldedHash("NowLocked"):
      expected = "NowLocked";
      break;
    case FoldedHash("NowUnlocked"):
      expected = "NowUnlocked";
      break;
    default:
      return nullptr;
  }
  // Another string may share a listed name's hash, so the name itself decides.
  return EqualNoCase(expected, name) ? handler : nullptr;
}

}  // namespace bench
