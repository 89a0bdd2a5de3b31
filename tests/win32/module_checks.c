/*
 * Checks the module's entry function, its class table and its reference counting through the raw
 * operation tables and fields. check_module_entry runs the steps in a fixed order, because each
 * expected count and cursor position depends on the calls before it. It initialises the module
 * twice and hands it back with two references.
 */
#include <string.h>

#include "allocator.h"
#include "check.h"
#include "iids.h"
#include "script_host.h"
#include "suites.h"

// The rows in table order.
static const char* const kRows[] = {"TrapRandomness", "TrapRandomTimer",  "TrapRelayRepeat",  "UnlinkOnContained",
                                    "DoorFrobInert",  "TrapDisarmPlayer", "TolvaneObjective", "TrapRenderFlash",
                                    "BloodSword",     "TolvaneValidator"};
enum { kRowCount = sizeof kRows / sizeof kRows[0] };
_Static_assert(kRowCount == 10, "the module offers ten scripts");

// Views the module object through its expected memory layout, so that the count, name and cursor
// can be compared without an operation that might change them.
static const ScriptModuleFields* fields(IScriptModule* module) { return (const ScriptModuleFields*)module; }

static IScriptModule* init_module(ScriptModuleInitFn init, char* name, const char* label) {
  // Preset to its own address, a value no module object can have, so an init that never writes the
  // out pointer is told apart from one that writes null.
  IScriptModule* out = (IScriptModule*)&out;
  const int32_t result = init(name, script_host(), 0xFEEDFACEu, allocator(), &out);
  check_int(1, result, "%s: result", label);
  check_true(out != NULL && out != (IScriptModule*)&out, "%s: the out pointer receives the module", label);
  if (out == NULL || out == (IScriptModule*)&out) {
    fatal("no module object");
  }
  // Compares addresses, not text: the module must keep the caller's pointer rather than a copy.
  check_ptr(name, out->vtbl->GetModuleName(out), "%s: GetModuleName answers the very pointer passed", label);
  check_ptr(name, fields(out)->moduleName, "%s: moduleName field holds that pointer", label);
  return out;
}

static void check_row(const sScrClassEntry* row, int index, const char* label) {
  if (row == NULL) {
    // Fails the check and returns, so that a missing row is reported without being read.
    check_true(0, "%s: row %d (%s) is there", label, index, kRows[index]);
    return;
  }
  check_str(kRows[index], row->className, "%s: row %d className", label, index);
  check_str("tolvane", row->moduleName, "%s: row %d moduleName", label, index);
  check_str("", row->baseClassName, "%s: row %d baseClassName is empty, not null", label, index);
  check_true(row->factory != NULL, "%s: row %d has a factory", label, index);
}

// FirstClassEntry, then NextClassEntry to the end and twice past it.
static void check_rows(IScriptModule* module, const char* label) {
  const sScrClassEntry* first = module->vtbl->FirstClassEntry(module, NULL);
  if (first == NULL) {
    fatal("%s: FirstClassEntry answered null", label);
  }
  check_int(0, (int32_t)fields(module)->classIndex, "%s: FirstClassEntry resets the cursor", label);
  check_row(first, 0, label);
  for (int i = 1; i < kRowCount; ++i) {
    const sScrClassEntry* row = module->vtbl->NextClassEntry(module, NULL);
    // Pointer arithmetic checks that the rows are contiguous: row 3 must lie 48 bytes after the
    // first.
    check_ptr(first + i, row, "%s: row %d follows row %d in one 16-byte-row table", label, i, i - 1);
    check_row(row, i, label);
  }
  check_ptr(NULL, module->vtbl->NextClassEntry(module, NULL), "%s: NextClassEntry past the last row", label);
  check_ptr(NULL, module->vtbl->NextClassEntry(module, NULL), "%s: NextClassEntry past the end again", label);
  module->vtbl->EndClassEntries(module, NULL);
  // The cursor moves on even past the end. Row 9 leaves it at 9, the two null answers take it to
  // 10 and 11, and EndClassEntries must not reset it.
  check_int(kRowCount + 1, (int32_t)fields(module)->classIndex, "%s: EndClassEntries leaves the cursor", label);
  check_ptr(first, module->vtbl->FirstClassEntry(module, NULL), "%s: FirstClassEntry again answers row 0", label);
}

// One query and what must follow from it. refsAfter is the running count, so the cases depend on
// their order.
typedef struct QueryCase {
  const char* what;
  const InterfaceId* iid;
  int32_t result;
  int answersModule;
  uint32_t refsAfter;
} QueryCase;

static void check_queries(IScriptModule* module) {
  // Starts from a count of 2. The refused query leaves it there, and the two that succeed add one
  // each, giving 3 and 4.
  static const QueryCase kCases[] = {
      {"IScript", &IID_Script, RESULT_NO_INTERFACE, 0, 2},
      {"IScriptModule", &IID_ScriptModule, RESULT_OK, 1, 3},
      {"IUnknown", &IID_Unknown, RESULT_OK, 1, 4},
  };
  for (size_t i = 0; i < sizeof kCases / sizeof kCases[0]; ++i) {
    const QueryCase* c = &kCases[i];
    // Starts as a non-null value, so that a refused query has to write null itself to pass.
    void* out = &out;
    check_int(c->result, module->vtbl->QueryInterface(module, c->iid, &out), "module QueryInterface(%s): result",
              c->what);
    check_ptr(c->answersModule ? (void*)module : NULL, out, "module QueryInterface(%s): out pointer", c->what);
    check_int((int32_t)c->refsAfter, (int32_t)fields(module)->refCount, "module QueryInterface(%s): count", c->what);
  }
  // Back to the two references of load and init, then three Releases from 2.
  static const uint32_t kReleases[][2] = {{4, 3}, {3, 2}, {2, 1}, {1, 0}, {0, 0}};
  for (size_t i = 0; i < sizeof kReleases / sizeof kReleases[0]; ++i) {
    // The last pair releases at 0, where the count must stay 0 and not wrap around.
    check_int((int32_t)kReleases[i][1], (int32_t)module->vtbl->Release(module), "module Release from %u",
              (unsigned)kReleases[i][0]);
  }
  // Leaves the count at 1, which the second init in check_module_entry builds on.
  check_int(1, (int32_t)module->vtbl->AddRef(module), "module AddRef at 0 (the object stays usable)");
}

IScriptModule* check_module_entry(ScriptModuleInitFn init) {
  // Static because the module keeps this pointer after the function returns.
  static char name[] = "tolvane";
  IScriptModule* module = init_module(init, name, "ScriptModuleInit(\"tolvane\")");
  check_int(2, (int32_t)fields(module)->refCount, "ScriptModuleInit: count after load and init");

  // Must run before check_rows, whose FirstClassEntry resets the cursor. From its starting value
  // of 0 the cursor steps first and then answers, hence row 1 and not row 0.
  const sScrClassEntry* row = module->vtbl->NextClassEntry(module, NULL);
  check_str(kRows[1], row != NULL ? row->className : NULL, "NextClassEntry before any FirstClassEntry: row 1");
  check_rows(module, "class table");
  check_queries(module);

  // A second init replaces the name and hands out one more reference; the rows keep theirs.
  static char other[] = "TOLVANE";
  check_ptr(module, init_module(init, other, "ScriptModuleInit(\"TOLVANE\")"), "second init: the same module");
  // check_queries left one reference and this init adds one.
  check_int(2, (int32_t)fields(module)->refCount, "second init: count");
  check_rows(module, "class table after second init");
  return module;
}
