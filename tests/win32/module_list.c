/*
 * Starts the module with the host's services, then prints its name and walks its class table
 * through the module's own iterator before releasing it.
 */
#include "module_list.h"

#include <stdio.h>

#include "allocator.h"
#include "script_host.h"

int list_module(ScriptModuleInitFn init) {
  IScriptModule* module = NULL;
  init("tolvane", script_host(), 0, allocator(), &module);
  if (module == NULL) {
    printf("ScriptModuleInit handed out no module\n");
    return 1;
  }
  const char* name = module->vtbl->GetModuleName(module);
  printf("module: %s\n", name != NULL ? name : "(null)");
  int rows = 0;
  for (const sScrClassEntry* row = module->vtbl->FirstClassEntry(module, NULL); row != NULL;
       row = module->vtbl->NextClassEntry(module, NULL)) {
    /* Numbering starts at 0, so a table of three rows lists 0 to 2 and the total below says 3. */
    printf("  %d %s (module \"%s\", base \"%s\")\n", rows++, row->className, row->moduleName, row->baseClassName);
  }
  module->vtbl->EndClassEntries(module, NULL);
  printf("%d script classes\n", rows);
  module->vtbl->Release(module);
  return name != NULL && rows > 0 ? 0 : 1;
}
