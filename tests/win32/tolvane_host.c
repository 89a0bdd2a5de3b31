// A stand-in for the game engine, in C and with its own tables and records, so
// that a calling-convention or layout mistake in the module cannot hide behind
// a header shared with it. Loads tolvane.osm and either lists its classes or
// checks it through the engine's interfaces.
//
//   tolvane_host.exe --list tolvane.osm   prints the module name and class table
//   tolvane_host.exe tolvane.osm          runs the checks, ending "N passed, M failed"
//   tolvane_host.exe --abandoned-cascade tolvane.osm
//                                         runs the check that unwinds through the module, which
//                                         nothing may follow in its process

#define WIN32_LEAN_AND_MEAN
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "allocator.h"
#include "check.h"
#include "module_heap.h"
#include "module_list.h"
#include "scenes.h"
#include "suites.h"

static ScriptModuleInitFn entry(HMODULE library, const char* name) {
  // The export is a stdcall function of five arguments.
  return (ScriptModuleInitFn)(void (*)(void))GetProcAddress(library, name);
}

static int run_checks(HMODULE library, const char* path) {
  check_true(library != NULL, "LoadLibraryA(%s)", path);
  if (library == NULL) {
    return check_summary();
  }
  check_version_resource(path);
  const ScriptModuleInitFn decorated = entry(library, "_ScriptModuleInit@20");
  check_true(decorated != NULL, "GetProcAddress(_ScriptModuleInit@20)");
  check_ptr((const void*)decorated, (const void*)entry(library, "ScriptModuleInit"),
            "ScriptModuleInit and _ScriptModuleInit@20 are one function");
  if (decorated == NULL) {
    return check_summary();
  }

  check_true(module_heap_hook(library) == 3, "the module's malloc, calloc and realloc are counted");
  scenes_use_module(check_module_entry(decorated));
  check_script_instance();
  check_failure_reports();
  check_trap_randomness();
  check_trap_random_timer();
  check_trap_relay_repeat();
  check_unlink_on_contained();
  check_door_frob_inert();
  check_trap_disarm_player();
  check_tolvane_objective();
  check_trap_render_flash();
  check_blood_sword();
  check_tolvane_validator();
  check_engine_out_values();
  check_relay_loops();
  check_stack_room();
  check_object_zero();
  check_released_instance();
  check_module_heap_failures();

  check_int(0, allocator_live_blocks(), "no allocator block left at the end");
  check_true(FreeLibrary(library) != 0, "FreeLibrary");
  return check_summary();
}

static int run_abandoned_cascade(HMODULE library, const char* path) {
  check_true(library != NULL, "LoadLibraryA(%s)", path);
  const ScriptModuleInitFn init = library != NULL ? entry(library, "_ScriptModuleInit@20") : NULL;
  check_true(init != NULL, "GetProcAddress(_ScriptModuleInit@20)");
  if (init != NULL) {
    scenes_use_module(check_module_entry(init));
    check_abandoned_cascade();
  }
  return check_summary();
}

int main(int argc, char** argv) {
  const int list = argc == 3 && strcmp(argv[1], "--list") == 0;
  const int abandoned = argc == 3 && strcmp(argv[1], "--abandoned-cascade") == 0;
  if (argc != 2 && !list && !abandoned) {
    fprintf(stderr, "usage: %s [--list | --abandoned-cascade] path/to/tolvane.osm\n", argv[0]);
    return 2;
  }
  const char* path = argv[argc - 1];
  HMODULE library = LoadLibraryA(path);
  if (abandoned) {
    return run_abandoned_cascade(library, path);
  }
  if (!list) {
    return run_checks(library, path);
  }
  if (library == NULL) {
    fprintf(stderr, "cannot load %s (error %lu)\n", path, (unsigned long)GetLastError());
    return 1;
  }
  const ScriptModuleInitFn init = entry(library, "_ScriptModuleInit@20");
  if (init == NULL) {
    fprintf(stderr, "%s exports no _ScriptModuleInit@20\n", path);
    return 1;
  }
  return list_module(init);
}
