// The main job for now: the module's name and its class table, as the engine sees them.
#ifndef TOLVANE_HOST_MODULE_LIST_H
#define TOLVANE_HOST_MODULE_LIST_H

#include "module_api.h"

// Prints the listing; answers the exit code (nonzero when the module answers no name or no row).
int list_module(ScriptModuleInitFn init);

#endif
