/*
 * Gives the host's engine objects one shared IUnknown, where a plain count stands for the
 * references handed out. Reaching 0 frees nothing; the count is there for engine.c to find
 * references that were not given back.
 */
#include "com.h"

#include <string.h>

#include "check.h"
#include "iids.h"

int same_iid(const InterfaceId* a, const InterfaceId* b) { return memcmp(a, b, sizeof *a) == 0; }

void COMCALL reserved_slot(void) { fatal("the module called an operation this host does not offer"); }

int32_t COMCALL engine_object_query_interface(void* self, const InterfaceId* iid, void** out) {
  EngineObject* object = self;
  if (same_iid(iid, &IID_Unknown) || same_iid(iid, object->iid)) {
    *out = object;
    ++object->refs;
    return RESULT_OK;
  }
  *out = NULL;
  return RESULT_NO_INTERFACE;
}

uint32_t COMCALL engine_object_add_ref(void* self) {
  EngineObject* object = self;
  return (uint32_t)++object->refs;
}

uint32_t COMCALL engine_object_release(void* self) {
  EngineObject* object = self;
  /* At 0 the count stays where it is, so it never turns negative. */
  if (object->refs <= 0) {
    fault("%s released more often than it was handed out", object->name);
    return 0;
  }
  return (uint32_t)--object->refs;
}
