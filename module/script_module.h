// The one module object that the engine reaches through ScriptModuleInit.
#pragma once

#include <cstdint>

#include "engine/script_host.h"
#include "engine/script_module.h"

class cScriptModule : public IScriptModule {
public:
  HRESULT COM_CALL QueryInterface(const GUID& iid, void** out) override;
  ULONG COM_CALL AddRef() override;
  // Never frees the object: it lives as long as the library.
  ULONG COM_CALL Release() override;
  const char* COM_CALL GetModuleName() override;
  const sScrClassEntry* COM_CALL FirstClassEntry(void* unused) override;
  const sScrClassEntry* COM_CALL NextClassEntry(void* unused) override;
  HRESULT COM_CALL EndClassEntries(void* unused) override;
  virtual ~cScriptModule() = default;

  void SetName(const char* name) { moduleName = name; }

  std::uint32_t refCount = 1;
  const char* moduleName = nullptr;  // the engine's pointer, not a copy
  std::uint32_t classIndex = 0;
};

extern cScriptModule g_ScriptModule;

extern "C" int COM_CALL ScriptModuleInit(const char* moduleName, IScriptHost* host, std::uint32_t unused,
                                         IMalloc* allocator, IScriptModule** out);
