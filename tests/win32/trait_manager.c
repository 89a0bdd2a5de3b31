/*
 * Keeps a small table of object and archetype pairs and answers lookups from it, both by direct
 * call and through the ITraitManager method table. The chain walk repeats the same one-step
 * lookup, so an archetype can itself have an entry that leads further up.
 */
#include "check.h"
#include "iids.h"
#include "services.h"

typedef struct ITraitManagerVtbl {
  IUNKNOWN_SLOTS;
  ReservedSlot reserved3to5[3];
  int32_t(COMCALL* ArchetypeOf)(void* self, int32_t object);
} ITraitManagerVtbl;
// Three IUnknown slots and reserved slots 3 to 5 come first, which puts ArchetypeOf at 6.
SLOT(ITraitManagerVtbl, ArchetypeOf, 6);

enum { kMaxDerived = 16 };

typedef struct Derived {
  int32_t object;
  int32_t archetype;
} Derived;

static Derived derived[kMaxDerived];
static int count;

void archetype_set(int32_t object, int32_t archetype) {
  for (int i = 0; i < count; ++i) {
    if (derived[i].object == object) {
      derived[i].archetype = archetype;
      return;
    }
  }
  // Checked after the search, so an object already listed can still be changed when the table is
  // full.
  if (count == kMaxDerived) {
    fatal("more than %d objects with an archetype", kMaxDerived);
  }
  derived[count++] = (Derived){object, archetype};
}

int32_t archetype_of(int32_t object) {
  for (int i = 0; i < count; ++i) {
    if (derived[i].object == object) {
      return derived[i].archetype;
    }
  }
  // 0 stands for "no archetype" and ends the walk in descends_from.
  return 0;
}

// The archetypes above the object, nearest first; a chain longer than the table is a loop.
int descends_from(int32_t object, int32_t archetype) {
  int32_t above = archetype_of(object);
  // An object has at most one entry, so a chain without a loop ends within count steps.
  for (int steps = 0; above != 0 && steps <= count; ++steps) {
    if (above == archetype) {
      return 1;
    }
    above = archetype_of(above);
  }
  return 0;
}

void trait_reset(void) { count = 0; }

static int32_t COMCALL archetype_of_call(void* self, int32_t object) {
  (void)self;
  return archetype_of(object);
}

static const ITraitManagerVtbl kVtbl = {
    ENGINE_OBJECT_IUNKNOWN,
    .reserved3to5 = {RESERVED(3)},
    .ArchetypeOf = archetype_of_call,
};

static EngineObject object = {&kVtbl, &IID_TraitManager, "ITraitManager", 0};

EngineObject* trait_manager(void) { return &object; }
