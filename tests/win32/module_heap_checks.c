#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "allocator.h"
#include "check.h"
#include "effects.h"
#include "engine.h"
#include "module_heap.h"
#include "scenes.h"
#include "services.h"
#include "suites.h"

// Each script's main path, from its factory on, with the module's own heap
// failing once at each allocation the path makes. Every run must end with
// every reference given back and no allocator block live, and the failure
// must show in one of the ways the path allows:
// - refused: the factory answers null;
// - harmless: everything the script makes the engine do is as without it;
// - reported: otherwise, with one debug line more, saying what failed.
enum { kRefused = 1, kHarmless = 2, kReported = 4, kMaxPathSteps = 4, kSeenSize = 4096 };

typedef struct HeapPath {
  const char* script;
  int32_t object;
  void (*set_up)(void);
  Step steps[kMaxPathSteps];  // up to the first without a message; their effects are not read
  int allowed;
  int required;  // the outcomes some failure on the path must have
} HeapPath;

static void randomness_world(void) {
  link_add("ControlDevice", 10, 20, NULL);
  link_add("ControlDevice", 10, 21, NULL);
}

static void random_timer_world(void) {
  property_set_text(30, "DesignNote", "min_time=500;max_time=2000");
  link_add("ControlDevice", 30, 31, NULL);
}

static void relay_repeat_world(void) {
  property_set_text(40, "DesignNote", "repeat=3;interval=500");
  link_add("ControlDevice", 40, 41, NULL);
}

static void unlink_world(void) {
  object_name(60, "Player");
  link_add("ScriptParams", 50, 51, "Unlink");
  link_add("ControlDevice", 51, 50, NULL);
}

static void door_world(void) {
  object_name(-100, "FrobInert");
  link_add("ScriptParams", 70, 71, "FrobInert");
  door_set_state(70, 0);
}

static void disarm_world(void) {
  object_name(60, "Player");
  archetype_set(101, -235);
  link_add("Contains", 60, 101, NULL);
}

static void objective_world(void) { link_add("ControlDevice", 110, 111, NULL); }

static void flash_world(void) {
  object_name(60, "Player");
  archetype_set(60, -300);
  link_add("RenderFlash", 120, 121, NULL);
  link_add("SoundDescription", 120, 125, NULL);
}

static void validator_world(void) {
  link_add("ScriptParams", 140, 141, "3");
  link_add("ControlDevice", 140, 146, NULL);
}

static void sword_world(void) {
  object_name(60, "Player");
  link_add("ParticleAttachement", 131, 130, NULL);
}

static const HeapPath kPaths[] = {
    // Its targets are gathered in a list on the module's heap: a failure
    // there fails the handler, which says so.
    {"TrapRandomness",
     10,
     randomness_world,
     {{.draw = {1, 0}, .message = "TurnOn", .sender = 5}},
     kRefused | kHarmless | kReported,
     kRefused | kReported},
    {"TrapRandomTimer",
     30,
     random_timer_world,
     {{.draw = {1, 600}, .message = "TurnOn", .sender = 3}, {.message = "Timer", .sender = 30, .text = "TurnOn"}},
     kRefused | kHarmless,
     kRefused},
    {"TrapRelayRepeat",
     40,
     relay_repeat_world,
     {{.message = "BeginScript"},
      {.message = "TurnOn", .sender = 4},
      {.message = "Timer", .sender = 40, .text = "Repeat"}},
     kRefused | kHarmless,
     kRefused},
    {"UnlinkOnContained",
     50,
     unlink_world,
     {{.message = "BeginScript"}, {.message = "Contained", .sender = 60, .words = {2, 60}}},
     kRefused | kHarmless,
     kRefused},
    {"DoorFrobInert",
     70,
     door_world,
     {{.message = "Sim", .words = {1}}, {.message = "DoorOpening"}, {.message = "DoorClose"}},
     kRefused | kHarmless,
     kRefused},
    {"TrapDisarmPlayer",
     100,
     disarm_world,
     {{.message = "TurnOn"}, {.message = "TurnOff"}},
     kRefused | kHarmless,
     kRefused},
    {"TolvaneObjective",
     110,
     objective_world,
     {{.message = "Sim", .words = {1}}, {.roll = {1, 0.9f}, .message = "TurnOn", .sender = 5}},
     kRefused | kHarmless,
     kRefused},
    {"TrapRenderFlash", 120, flash_world, {{.message = "TurnOn"}}, kRefused | kHarmless, kRefused},
    {"BloodSword",
     130,
     sword_world,
     {{.message = "Contained", .words = {2, 60}},
      {.message = "FrobInvBegin"},
      {.message = "PhysMadePhysical", .time = 3000},
      {.message = "PhysMadeNonPhysical", .time = 4200}},
     kRefused | kHarmless,
     kRefused},
    {"TolvaneValidator",
     140,
     validator_world,
     {{.message = "Validate", .sender = 6, .data1 = {3, VALUE_INT}}, {.message = "TurnOn", .sender = 5}},
     kRefused | kHarmless,
     kRefused},
};

typedef struct PathRun {
  size_t allocations;  // the module's, on the path
  int prints;
  int refused;
  char seen[kSeenSize];  // every effect of the path, one per line
} PathRun;

static void add_seen(PathRun* run) {
  for (int i = 0; i < effects_count(); ++i) {
    const size_t used = strlen(run->seen);
    snprintf(run->seen + used, sizeof run->seen - used, "%s\n", effects_line(i));
    run->prints += strncmp(effects_line(i), "Print ", 6) == 0;
  }
}

// failing: the ordinal, counted from the factory call, of the module's
// allocation that fails; 0 for none.
static void run_path(const HeapPath* path, size_t failing, PathRun* run, const char* label) {
  memset(run, 0, sizeof *run);
  engine_reset();
  path->set_up();
  const sScrClassEntry* row = class_row(path->script);
  const size_t before = module_heap_allocations();
  module_heap_fail(failing);
  Subject subject = {row->factory(row->className, path->object), path->script, path->object};
  run->refused = subject.script == NULL;
  for (int i = 0; !run->refused && i < kMaxPathSteps && path->steps[i].message != NULL; ++i) {
    effects_clear();
    deliver_unchecked(&subject, &path->steps[i]);
    add_seen(run);
  }
  if (!run->refused) {
    subject_release(&subject);
  }
  module_heap_fail(0);
  run->allocations = module_heap_allocations() - before;
  // A handler that failed before its draw leaves the draw queued.
  random_reset();
  engine_check_balanced(label);
  check_int(0, allocator_live_blocks(), "%s: no allocator block left", label);
}

static int outcome(const PathRun* run, const PathRun* without) {
  if (run->refused) {
    return kRefused;
  }
  if (strcmp(run->seen, without->seen) == 0) {
    return kHarmless;
  }
  return run->prints == without->prints + 1 ? kReported : 0;
}

static void sweep(const HeapPath* path) {
  static PathRun without;
  static PathRun run;
  char label[96];
  snprintf(label, sizeof label, "%s without a failure", path->script);
  // The first instance of a class also builds the class's handler table,
  // which lives as long as an instance of the class does. As in a level,
  // another instance lives through the sweep, which measures the path's own
  // allocations.
  const sScrClassEntry* row = class_row(path->script);
  IScript* neighbour = row->factory(row->className, 999999);
  if (neighbour == NULL) {
    fatal("%s: no instance to keep the class's table", path->script);
  }
  run_path(path, 0, &without, label);
  check_true(without.allocations >= 2, "%s: the path allocates (%lu times), at least the instance and its name",
             path->script, (unsigned long)without.allocations);
  int outcomes = 0;
  for (size_t failing = 1; failing <= without.allocations; ++failing) {
    snprintf(label, sizeof label, "%s, allocation %lu of %lu failing", path->script, (unsigned long)failing,
             (unsigned long)without.allocations);
    run_path(path, failing, &run, label);
    const int seen = outcome(&run, &without);
    check_true((seen & path->allowed) != 0, "%s: refused, harmless or reported as the path allows; it did:\n%s", label,
               run.seen);
    outcomes |= seen;
  }
  check_true((outcomes & path->required) == path->required, "%s: some failure refuses the instance%s", path->script,
             (path->required & kReported) != 0 ? ", and some is reported" : "");
  neighbour->vtbl->Release(neighbour);
}

void check_module_heap_failures(void) {
  for (size_t i = 0; i < sizeof kPaths / sizeof kPaths[0]; ++i) {
    sweep(&kPaths[i]);
  }
}
