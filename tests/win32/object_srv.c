/*
 * Plays the engine's object service from two small tables, one of named objects and one of the
 * metaproperties each object carries. A check fills them through object_name and metaproperty_give
 * after object_reset. The module then reaches the same tables through the slots of kVtbl, so what
 * it attaches or detaches shows in its later tests. Attach and detach are recorded as effects,
 * while the queries leave no record and only fault a misused out value.
 */
#include <string.h>

#include "check.h"
#include "effects.h"
#include "iids.h"
#include "services.h"

typedef struct IObjectSrvVtbl {
  IUNKNOWN_SLOTS;
  ReservedSlot reserved3to11[9];
  int32_t(COMCALL* FindNamed)(void* self, int32_t* out, const char* name);
  int32_t(COMCALL* AttachMetaproperty)(void* self, int32_t object, int32_t metaproperty);
  int32_t(COMCALL* DetachMetaproperty)(void* self, int32_t object, int32_t metaproperty);
  int32_t(COMCALL* TestMetaproperty)(void* self, int32_t* out, int32_t object, int32_t metaproperty);
  int32_t(COMCALL* DescendsFrom)(void* self, int32_t* out, int32_t object, int32_t archetype);
} IObjectSrvVtbl;
/* With three IUnknown slots and nine reserved ones ahead of it, FindNamed lands on 12. Adding or
   removing a slot above shifts all that follow. */
SLOT(IObjectSrvVtbl, FindNamed, 12);
SLOT(IObjectSrvVtbl, AttachMetaproperty, 13);
SLOT(IObjectSrvVtbl, DetachMetaproperty, 14);
SLOT(IObjectSrvVtbl, TestMetaproperty, 15);
SLOT(IObjectSrvVtbl, DescendsFrom, 16);

enum { kMaxNames = 8, kMaxGiven = 8 };

typedef struct Name {
  int32_t object;
  const char* name;
} Name;

typedef struct Given {
  int32_t object;
  int32_t metaproperty;
} Given;

static Name names[kMaxNames];
static int nameCount;
static Given given[kMaxGiven];
static int givenCount;

void object_name(int32_t object, const char* name) {
  if (nameCount == kMaxNames) {
    fatal("more than %d named objects", kMaxNames);
  }
  /* Keeps the pointer, not a copy, so the text must stay alive until object_reset. */
  names[nameCount++] = (Name){object, name};
}

static int find_given(int32_t object, int32_t metaproperty) {
  for (int i = 0; i < givenCount; ++i) {
    if (given[i].object == object && given[i].metaproperty == metaproperty) {
      return i;
    }
  }
  return -1;
}

/* Adds the pair without looking for an equal one; attach_metaproperty does that before it calls. */
void metaproperty_give(int32_t object, int32_t metaproperty) {
  if (givenCount == kMaxGiven) {
    fatal("more than %d metaproperties given", kMaxGiven);
  }
  given[givenCount++] = (Given){object, metaproperty};
}

void object_reset(void) { nameCount = givenCount = 0; }

static const char* name_of(int32_t object) {
  for (int i = 0; i < nameCount; ++i) {
    if (names[i].object == object) {
      return names[i].name;
    }
  }
  return "(unnamed)";
}

/* An unknown name still answers 0 and leaves 0 in out. The loop runs to the end, so of two objects
   with the same name the later one wins. */
static int32_t COMCALL find_named(void* self, int32_t* out, const char* name) {
  (void)self;
  if (*out != 0) {
    fault("IObjectSrv::FindNamed(%s): the out value must be preset to 0", name);
  }
  *out = 0;
  for (int i = 0; i < nameCount; ++i) {
    if (strcmp(names[i].name, name) == 0) {
      *out = names[i].object;
    }
  }
  return 0;
}

static int32_t COMCALL test_metaproperty(void* self, int32_t* out, int32_t object, int32_t metaproperty) {
  (void)self;
  if (*out != 0) {
    fault("IObjectSrv::TestMetaproperty: the out value must be preset to 0");
  }
  *out = find_given(object, metaproperty) >= 0;
  return 0;
}

static int32_t COMCALL descends_from_call(void* self, int32_t* out, int32_t object, int32_t archetype) {
  (void)self;
  if (*out != 0) {
    fault("IObjectSrv::DescendsFrom(%ld, %ld): the out value must be preset to 0", (long)object, (long)archetype);
  }
  *out = descends_from(object, archetype);
  return 0;
}

static int32_t COMCALL attach_metaproperty(void* self, int32_t object, int32_t metaproperty) {
  (void)self;
  /* Recorded before the duplicate check, so a refused attach shows among the effects too. */
  effect("AttachMetaproperty %ld %s", (long)object, name_of(metaproperty));
  if (find_given(object, metaproperty) >= 0) {
    fault("AttachMetaproperty: object %ld already has %s", (long)object, name_of(metaproperty));
    return 1;
  }
  metaproperty_give(object, metaproperty);
  return 0;
}

static int32_t COMCALL detach_metaproperty(void* self, int32_t object, int32_t metaproperty) {
  (void)self;
  effect("DetachMetaproperty %ld %s", (long)object, name_of(metaproperty));
  const int index = find_given(object, metaproperty);
  if (index < 0) {
    fault("DetachMetaproperty: object %ld does not have %s", (long)object, name_of(metaproperty));
    return 1;
  }
  /* Order does not matter here, so the last pair fills the gap: with three pairs, removing index 0
     moves the pair at 2 there and leaves two. */
  given[index] = given[--givenCount];
  return 0;
}

static const IObjectSrvVtbl kVtbl = {
    ENGINE_OBJECT_IUNKNOWN,
    .reserved3to11 = {RESERVED(9)},
    .FindNamed = find_named,
    .AttachMetaproperty = attach_metaproperty,
    .DetachMetaproperty = detach_metaproperty,
    .TestMetaproperty = test_metaproperty,
    .DescendsFrom = descends_from_call,
};

static EngineObject object = {&kVtbl, &IID_ObjectSrv, "IObjectSrv", 0};

EngineObject* object_service(void) { return &object; }
