// Two scripts that dispatch the relay messages the fastest ways at hand: a
// static table searched case-insensitively, and a switch on a case-folded
// hash. Both keep the same answer rules as cScript ("Sim" answers 0 and is
// tracked, "ScriptPtrQuery" answers for its own name, failures answer 1), and
// their handlers live in code: building one takes the instance and the copy
// of its name that every script keeps.
#pragma once

#include <cstdint>

#include "engine/script_module.h"
#include "framework/message.h"

namespace bench {

class BaselineScript : public IScript {
public:
  BaselineScript(const char* scriptName, std::int32_t objectId);
  virtual ~BaselineScript();
  BaselineScript(const BaselineScript&) = delete;
  BaselineScript& operator=(const BaselineScript&) = delete;

  HRESULT COM_CALL QueryInterface(const GUID& iid, void** out) override;
  ULONG COM_CALL AddRef() override;
  ULONG COM_CALL Release() override;
  const char* COM_CALL GetScriptName() override { return scriptName; }
  std::int32_t COM_CALL HandleMessage(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg) override;

  std::int32_t ObjectId() const { return objectId; }

  std::int32_t handled = 0;

protected:
  using Handler = std::int32_t (BaselineScript::*)(sScrMsg* message);
  // The handler of the name, or null.
  virtual Handler Find(const char* name) const = 0;
  std::int32_t OnMessage(sScrMsg* message);
  // As TrapRandomTimer's: only its own timers, "TurnOn" and "TurnOff", are dealt with.
  std::int32_t OnTimer(sScrMsg* message);
  std::int32_t OnScriptPtrQuery(sScrMsg* message);

private:
  std::int32_t refCount = 0;
  char* scriptName;
  std::int32_t objectId;
  std::int32_t simRunning = 0;
};

class StaticTableScript final : public BaselineScript {
public:
  using BaselineScript::BaselineScript;

private:
  Handler Find(const char* name) const override;
};

class HashSwitchScript final : public BaselineScript {
public:
  using BaselineScript::BaselineScript;

private:
  Handler Find(const char* name) const override;
};

// Factories of the class-table form.
template <class Script>
IScript* BaselineFactory(const char* className, std::int32_t objectId) {
  auto* script = new Script(className, objectId);
  script->AddRef();
  return script;
}

}  // namespace bench
