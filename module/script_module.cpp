/*
 * Gives the engine the one module object, through which it walks the class table. ScriptModuleInit
 * comes first, as it stores the host pointer that the scripts use.
 */
#include "module/script_module.h"

#include "framework/engine_pointers.h"
#include "module/class_table.h"

cScriptModule g_ScriptModule;

HRESULT COM_CALL cScriptModule::QueryInterface(const GUID& iid, void** out) {
  if (SameGuid(iid, IID_IUnknown) || SameGuid(iid, IID_IScriptModule)) {
    *out = static_cast<IScriptModule*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG COM_CALL cScriptModule::AddRef() { return ++refCount; }

// Stops at 0, so an extra call cannot wrap the unsigned count.
ULONG COM_CALL cScriptModule::Release() {
  if (refCount > 0) {
    --refCount;
  }
  return refCount;
}

const char* COM_CALL cScriptModule::GetModuleName() { return moduleName; }

const sScrClassEntry* COM_CALL cScriptModule::FirstClassEntry(void* /*unused*/) {
  classIndex = 0;
  return g_ClassCount > 0 ? &g_ClassTable[0] : nullptr;
}

// The position is kept in the module object, so overlapping walks would disturb each other. After
// FirstClassEntry, the tenth call gives null for ten rows.
const sScrClassEntry* COM_CALL cScriptModule::NextClassEntry(void* /*unused*/) {
  ++classIndex;
  return classIndex < g_ClassCount ? &g_ClassTable[classIndex] : nullptr;
}

HRESULT COM_CALL cScriptModule::EndClassEntries(void* /*unused*/) { return S_OK; }

extern "C" int COM_CALL ScriptModuleInit(const char* moduleName, IScriptHost* host, std::uint32_t /*unused*/,
                                         IMalloc* allocator, IScriptModule** out) {
  g_pHost = host;
  *out = nullptr;
  g_pAllocator = allocator;
  g_ScriptModule.SetName(moduleName);
  // Counts a reference for the caller: 1 becomes 2 on the first call.
  g_ScriptModule.QueryInterface(IID_IScriptModule, reinterpret_cast<void**>(out));
  return 1;
}
