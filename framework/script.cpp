#include "framework/script.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include "engine/com_ptr.h"
#include "engine/script_host.h"
#include "framework/engine_pointers.h"

namespace {

constexpr std::uint32_t kSimHash = FoldedHash("Sim");

char* CopyName(const char* name) noexcept {
  const std::size_t size = std::strlen(name) + 1;
  auto* copy = new (std::nothrow) char[size];
  if (copy != nullptr) {
    std::memcpy(copy, name, size);
  }
  return copy;
}

// A reference on an instance for a scope, taken and given back through the
// base's own counting without a virtual call: no script counts another way.
class cHeldInstance {
public:
  explicit cHeldInstance(cScript& script) : script(script) { script.cScript::AddRef(); }
  ~cHeldInstance() { script.cScript::Release(); }
  cHeldInstance(const cHeldInstance&) = delete;
  cHeldInstance& operator=(const cHeldInstance&) = delete;

private:
  cScript& script;
};

// A dispatch of the instance under way, for its handler set.
class cDispatching {
public:
  explicit cDispatching(cHandlerSet& handlers) : handlers(handlers) { handlers.BeginDispatch(); }
  ~cDispatching() { handlers.EndDispatch(); }
  cDispatching(const cDispatching&) = delete;
  cDispatching& operator=(const cDispatching&) = delete;

private:
  cHandlerSet& handlers;
};

}  // namespace

cScript::cScript(const char* name, std::int32_t object) : scriptName(CopyName(name)), objectId(object) {}

cScript::~cScript() { delete[] scriptName; }

HRESULT COM_CALL cScript::QueryInterface(const GUID& iid, void** out) {
  if (SameGuid(iid, IID_IUnknown) || SameGuid(iid, IID_IScript)) {
    *out = static_cast<IScript*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG COM_CALL cScript::AddRef() { return static_cast<ULONG>(++refCount); }

ULONG COM_CALL cScript::Release() {
  if (refCount == 0) {
    return 0;
  }
  if (--refCount == 0) {
    delete this;
    return 0;
  }
  return static_cast<ULONG>(refCount);
}

const char* COM_CALL cScript::GetScriptName() { return scriptName != nullptr ? scriptName : "cScript"; }

void* cScript::GetScriptPointer() { return this; }

void cScript::RegisterHandlers() { RegisterHandler("ScriptPtrQuery", &cScript::OnScriptPtrQuery); }

std::int32_t cScript::RegisterHandler(const char* name, MsgHandler handler) {
  if (name == nullptr) {
    name = "";
  }
  try {
    if (!handlers.Add(name, handler)) {
      ReportError("Message handler already registered: ", name);
    }
    return 1;
  } catch (const std::exception&) {
    ReportError("Failed to register message: ", name);
    return 0;
  }
}

std::int32_t cScript::UnregisterHandler(const char* name, MsgHandler handler) {
  if (name == nullptr) {
    name = "";
  }
  try {
    handlers.Remove(name, handler);
    return 1;
  } catch (const std::exception&) {
    ReportError("Failed to unregister message: ", name);
    return 0;
  }
}

// Inline in HandleMessage, its one caller: a handled message pays no call.
inline std::int32_t cScript::Dispatch(const cHandlerTable::Entry* named, sScrMsg* message, cScrValue* reply,
                                      std::uint32_t hostArg) {
  std::int32_t result = 1;
  // True when a handler of the entry dealt with the message.
  const auto dealtWith = [&](const cHandlerTable::Entry* entry) {
    if (entry == nullptr) {
      return false;
    }
    for (const MsgHandler handler : entry->handlers) {
      result = (this->*handler)(message, reply, hostArg);
      if (result == 0) {
        return true;
      }
    }
    return false;
  };
  // The catch-all is taken after the named handlers ran, from the table the
  // instance has then.
  return dealtWith(named) || dealtWith(handlers.CatchAll()) ? 0 : result;
}

std::int32_t cScript::FollowSim(sScrMsg* message, std::uint32_t nameHash, std::int32_t result) {
  if (nameHash == kSimHash && EqualNoCase(message->messageName, "Sim")) {
    simRunning = static_cast<sSimMsg*>(message)->starting;
    return 0;
  }
  return result;
}

std::int32_t COM_CALL cScript::HandleMessage(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg) {
  // A record without a name is nobody's message.
  if (message == nullptr || message->messageName == nullptr) {
    return 1;
  }
  const std::uint32_t nameHash = FoldedHash(message->messageName);
  const cHandlerTable::Entry* named = handlers.Find(message->messageName, nameHash);
  if (named == nullptr && handlers.CatchAll() == nullptr) {
    return FollowSim(message, nameHash, 1);
  }
  ++g_messagesDispatched;
  // The engine may drop the object's scripts during a delivery that a handler
  // starts; the instance lives on until its handlers and the report are done.
  const cHeldInstance held(*this);
  const cDispatching dispatching(handlers);
  try {
    return FollowSim(message, nameHash, Dispatch(named, message, reply, hostArg));
  } catch (const std::exception& failure) {
    ReportError("Exception caught: \n", failure.what());
  } catch (...) {
    ReportError("Exception caught: \n", "unknown failure");
  }
  return 1;
}

void cScript::ReportError(const char* text, const char* detail) noexcept {
  char id[32];
  std::snprintf(id, sizeof id, " #%d: ", static_cast<int>(objectId));
  const ComPtr<IDebugPrintSrv> debug(
      static_cast<IDebugPrintSrv*>(g_pHost->QueryService(ServiceTraits<IDebugPrintSrv>::iid)));
  if (!debug) {
    return;
  }
  const char* name = GetScriptName();
  const char* idText = id;
  const char* empty = "";
  debug->Print(&name, &idText, &text, &detail, &empty, &empty, &empty, &empty);
}

void cScript::ReportRefusal(const cNestedDelivery& delivery, const char* messageName) noexcept {
  char text[112];
  const int origin = delivery.Origin();
  switch (delivery.Refusal()) {
    case cNestedDelivery::eRefusal::Loop:
      std::snprintf(text, sizeof text, "Relay loop begun by #%d stopped, not delivered: ", origin);
      break;
    case cNestedDelivery::eRefusal::FanIn:
      std::snprintf(text, sizeof text,
                    "Relays begun by #%d made more than %d deliveries in one cascade, not delivered: ", origin,
                    static_cast<int>(kMaxCascadeDeliveries));
      break;
    default:
      std::snprintf(text, sizeof text,
                    "Relays begun by #%d nested too deeply for the stack left, not delivered: ", origin);
      break;
  }
  ReportError(text, messageName);
}

std::int32_t cScript::OnScriptPtrQuery(sScrMsg* message, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  auto* query = static_cast<sScrPtrQueryMsg*>(message);
  // A query without a name asks for no script; without a slot it can take no answer.
  if (query->queriedName == nullptr || query->resultSlot == nullptr ||
      !EqualNoCase(query->queriedName, GetScriptName())) {
    return 1;
  }
  *query->resultSlot = GetScriptPointer();
  return 0;
}
