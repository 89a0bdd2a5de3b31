// What the module offers the engine: its entry, the script module object with
// the class table, and script instances. Declared here from the published
// layouts, independently of the module's own C++ declarations.
#ifndef TOLVANE_HOST_MODULE_API_H
#define TOLVANE_HOST_MODULE_API_H

#include <stdint.h>

#include "com.h"
#include "records.h"

typedef struct IScript IScript;
typedef struct IScriptModule IScriptModule;
typedef struct IScriptHost IScriptHost;
typedef struct IMalloc IMalloc;

typedef struct IScriptVtbl {
  IUNKNOWN_SLOTS;
  const char*(COMCALL* GetScriptName)(IScript* self);
  int32_t(COMCALL* HandleMessage)(IScript* self, sScrMsg* message, cScrValue* reply, uint32_t hostArg);
} IScriptVtbl;
SLOT(IScriptVtbl, GetScriptName, 3);
SLOT(IScriptVtbl, HandleMessage, 4);

struct IScript {
  const IScriptVtbl* vtbl;
};

// The leading fields of a script instance, behind its operation table.
typedef struct ScriptFields {
  const void* vtbl;
  int32_t refCount;
  const char* scriptName;
  int32_t objectId;
  int32_t simRunning;
} ScriptFields;
_Static_assert(offsetof(ScriptFields, refCount) == 4, "script refCount at 4");
_Static_assert(offsetof(ScriptFields, simRunning) == 16, "script simRunning at 16");

// A plain function in the default calling convention.
typedef IScript* (*ScriptFactory)(const char* className, int32_t objectId);

typedef struct sScrClassEntry {
  const char* moduleName;
  const char* className;
  const char* baseClassName;
  ScriptFactory factory;
} sScrClassEntry;
_Static_assert(sizeof(sScrClassEntry) == 16, "sScrClassEntry is 16 bytes");
_Static_assert(offsetof(sScrClassEntry, className) == 4, "sScrClassEntry.className at 4");
_Static_assert(offsetof(sScrClassEntry, baseClassName) == 8, "sScrClassEntry.baseClassName at 8");
_Static_assert(offsetof(sScrClassEntry, factory) == 12, "sScrClassEntry.factory at 12");

typedef struct IScriptModuleVtbl {
  IUNKNOWN_SLOTS;
  const char*(COMCALL* GetModuleName)(IScriptModule* self);
  const sScrClassEntry*(COMCALL* FirstClassEntry)(IScriptModule* self, void* unused);
  const sScrClassEntry*(COMCALL* NextClassEntry)(IScriptModule* self, void* unused);
  int32_t(COMCALL* EndClassEntries)(IScriptModule* self, void* unused);
} IScriptModuleVtbl;
SLOT(IScriptModuleVtbl, GetModuleName, 3);
SLOT(IScriptModuleVtbl, FirstClassEntry, 4);
SLOT(IScriptModuleVtbl, NextClassEntry, 5);
SLOT(IScriptModuleVtbl, EndClassEntries, 6);

struct IScriptModule {
  const IScriptModuleVtbl* vtbl;
};

// The fields of the module object, in order, behind its operation table.
typedef struct ScriptModuleFields {
  const void* vtbl;
  uint32_t refCount;
  const char* moduleName;
  uint32_t classIndex;
} ScriptModuleFields;
_Static_assert(offsetof(ScriptModuleFields, refCount) == 4, "module refCount at 4");
_Static_assert(offsetof(ScriptModuleFields, moduleName) == 8, "module moduleName at 8");
_Static_assert(offsetof(ScriptModuleFields, classIndex) == 12, "module classIndex at 12");

typedef int32_t(COMCALL* ScriptModuleInitFn)(const char* moduleName, IScriptHost* host, uint32_t unused,
                                             IMalloc* allocator, IScriptModule** out);

#endif
