// The module's side of the boundary as the engine sees it: the script module
// with its class table, and the script instances it builds.
#pragma once

#include "engine/com.h"
#include "engine/interface_ids.h"

struct sScrMsg;
struct cScrValue;

struct IScript : IUnknown {
  virtual const char* COM_CALL GetScriptName() = 0;
  // Answers 0 when the message was dealt with.
  virtual std::int32_t COM_CALL HandleMessage(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg) = 0;

protected:
  ~IScript() = default;
};

// Builds one instance for one object; a plain function in the default convention.
using ScriptFactory = IScript* (*)(const char* className, std::int32_t objectId);

struct sScrClassEntry {
  const char* moduleName;
  const char* className;
  const char* baseClassName;
  ScriptFactory factory;
};

struct IScriptModule : IUnknown {
  virtual const char* COM_CALL GetModuleName() = 0;
  virtual const sScrClassEntry* COM_CALL FirstClassEntry(void* unused) = 0;
  virtual const sScrClassEntry* COM_CALL NextClassEntry(void* unused) = 0;
  virtual HRESULT COM_CALL EndClassEntries(void* unused) = 0;

protected:
  ~IScriptModule() = default;
};
