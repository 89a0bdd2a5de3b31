// The two engine pointers that ScriptModuleInit stores for the whole module.
// Neither holds a reference: the engine outlives the module's use of them.
// They live with the framework, which every layer above reads them through.
#pragma once

struct IScriptHost;
struct IMalloc;

extern IScriptHost* g_pHost;
extern IMalloc* g_pAllocator;
