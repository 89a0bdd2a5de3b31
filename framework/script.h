// The base of every script: the engine's IScript, its message handlers
// (shared by the instances of a class, see shared_handlers.h), dispatch,
// "Sim" tracking, "ScriptPtrQuery" and reporting.
#pragma once

#include <cstdint>

#include "engine/ascii_case.h"
#include "engine/script_module.h"
#include "framework/handler_table.h"
#include "framework/message.h"
#include "framework/nested_delivery.h"
#include "framework/shared_handlers.h"

class cScript : public IScript {
public:
  cScript(const char* scriptName, std::int32_t objectId);

  HRESULT COM_CALL QueryInterface(const GUID& iid, void** out) override;
  ULONG COM_CALL AddRef() override;
  ULONG COM_CALL Release() override;
  const char* COM_CALL GetScriptName() override;
  std::int32_t COM_CALL HandleMessage(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg) override;
  virtual ~cScript();

  // What the instance answers to "ScriptPtrQuery".
  virtual void* GetScriptPointer();
  // Every override registers "ScriptPtrQuery" first, then its own messages.
  virtual void RegisterHandlers();

  std::int32_t ObjectId() const { return objectId; }
  std::int32_t SimRunning() const { return simRunning; }

  // 1 when the handler is in the table afterwards, 0 when registration failed.
  // The name must live as long as the module (a literal): the class's table
  // may keep it.
  std::int32_t RegisterHandler(const char* name, MsgHandler handler);
  // 1 when the handler is absent afterwards, 0 when removal failed.
  std::int32_t UnregisterHandler(const char* name, MsgHandler handler);
  // Prints one debug line: name, " #<id>: ", text, detail. Never throws.
  void ReportError(const char* text, const char* detail) noexcept;

  // Runs `start`, an engine call that delivers the named message and may do
  // so before it returns, in the handler of `handling`, unless the delivery would go round a relay loop once
  // too often, make its cascade too many, or nest deeper than the stack has
  // room for; then the message is not delivered, and the first such refusal of
  // the cascade is reported.
  // True when a message came back into the module during the delivery.
  template <class Start>
  bool StartDelivery(const sScrMsg& handling, const char* messageName, Start&& start) {
    const std::uint32_t dispatchedBefore = g_messagesDispatched;
    const cNestedDelivery delivery(cascadeVisit, objectId, handling.time);
    if (delivery.Refusal() != cNestedDelivery::eRefusal::None) {
      if (delivery.FirstRefused()) {
        ReportRefusal(delivery, messageName);
      }
      return false;
    }
    start();
    return g_messagesDispatched != dispatchedBefore;
  }

  // Handlers are methods of the script classes, kept as base methods.
  template <class Script>
  std::int32_t RegisterHandler(const char* name, std::int32_t (Script::*handler)(sScrMsg*, cScrValue*, std::uint32_t)) {
    return RegisterHandler(name, static_cast<MsgHandler>(handler));
  }
  template <class Script>
  std::int32_t UnregisterHandler(const char* name,
                                 std::int32_t (Script::*handler)(sScrMsg*, cScrValue*, std::uint32_t)) {
    return UnregisterHandler(name, static_cast<MsgHandler>(handler));
  }

  std::int32_t OnScriptPtrQuery(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);

  // For the factory, around RegisterHandlers: start from the class's table,
  // and keep it if the registrations were the class's own.
  void ShareClassHandlers(cClassHandlers& classHandlers) { handlers.Share(classHandlers); }
  void FinishRegistration() { handlers.Finish(); }

  cScript(const cScript&) = delete;
  cScript& operator=(const cScript&) = delete;

private:
  // Runs the handlers of the message's name (named, may be null), then the
  // catch-all's; answers as the last one that ran, 1 when none did.
  std::int32_t Dispatch(const cHandlerTable::Entry* named, sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
  // The answer after the handlers: "Sim" is followed and answers 0. The name
  // comes with its FoldedHash.
  std::int32_t FollowSim(sScrMsg* message, std::uint32_t nameHash, std::int32_t result);
  // The debug line of a delivery StartDelivery refused.
  void ReportRefusal(const cNestedDelivery& delivery, const char* messageName) noexcept;

  std::int32_t refCount = 0;
  char* scriptName = nullptr;  // the module's own copy; null when copying failed
  std::int32_t objectId;
  std::int32_t simRunning = 0;
  cHandlerSet handlers;
  sCascadeVisit cascadeVisit;
};

// The handler table of a script class, for all its instances. Constant-
// initialised and trivially destructible: nothing to do at load or unload.
template <class Script>
cClassHandlers& ClassHandlersOf() {
  static cClassHandlers classHandlers;
  return classHandlers;
}

// The factory of one class-table row: builds, references and registers an
// instance. Nothing escapes to the engine: a failure, or no class name,
// answers null.
template <class Script>
IScript* ScriptFactoryFor(const char* className, std::int32_t objectId) noexcept {
  if (className == nullptr) {
    return nullptr;
  }
  Script* script = nullptr;
  try {
    script = new Script(className, objectId);
    script->AddRef();
    script->ShareClassHandlers(ClassHandlersOf<Script>());
    script->RegisterHandlers();
    script->FinishRegistration();
    return script;
  } catch (...) {
    if (script != nullptr) {
      script->Release();
    }
    return nullptr;
  }
}
