// The groups of checks, run in this order by the host's main program.
#ifndef TOLVANE_HOST_SUITES_H
#define TOLVANE_HOST_SUITES_H

#include "module_api.h"

// The version resource of the file at `path`: the project's version, the
// product's name and the original file name, as Windows shows them.
void check_version_resource(const char* path);

// The module entry and the class table; answers the module for the rest.
IScriptModule* check_module_entry(ScriptModuleInitFn init);

// IScript on an instance: factory, names, interfaces, dispatch, "Sim",
// "ScriptPtrQuery", and the debug line of a failing handler.
void check_script_instance(void);
void check_failure_reports(void);

// Each script's main path.
void check_trap_randomness(void);
void check_trap_random_timer(void);
void check_trap_relay_repeat(void);
void check_unlink_on_contained(void);
void check_door_frob_inert(void);
void check_trap_disarm_player(void);
void check_tolvane_objective(void);
void check_trap_render_flash(void);
void check_blood_sword(void);
void check_tolvane_validator(void);

// Robustness: what the engine writes into out values, relay loops, object 0,
// an instance released while it handles a message, and the module's heap
// running out.
void check_engine_out_values(void);
void check_relay_loops(void);
// Relays on small stacks, stacks carved from a larger allocation and the
// 1 MB stack, all made by the host.
void check_stack_room(void);
void check_object_zero(void);
void check_released_instance(void);

// Each script's main path with the module's own heap failing at each of its
// allocations in turn (module_heap_hook must have run).
void check_module_heap_failures(void);

// A cascade the engine unwound through: alone in its process (--abandoned-cascade).
void check_abandoned_cascade(void);

#endif
