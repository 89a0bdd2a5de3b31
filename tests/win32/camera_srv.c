#include "effects.h"
#include "iids.h"
#include "services.h"

typedef struct ICameraSrvVtbl {
  IUNKNOWN_SLOTS;
  ReservedSlot reserved3to4[2];
  int32_t(COMCALL* AttachToObject)(void* self, int32_t object);
  ReservedSlot reserved6;
  int32_t(COMCALL* ReturnToObject)(void* self, int32_t object);
} ICameraSrvVtbl;
SLOT(ICameraSrvVtbl, AttachToObject, 5);
SLOT(ICameraSrvVtbl, ReturnToObject, 7);

// The engine takes the flash it shows from the "RenderFlash" links of the
// object's archetype at the moment of the call; the line says which it found.
static void camera_effect(const char* operation, int32_t object) {
  const int32_t archetype = archetype_of(object);
  char flashes[64];
  effect("%s %ld (flash %s)", operation, (long)object,
         archetype != 0 ? link_dests("RenderFlash", archetype, flashes, sizeof flashes) : "none");
}

static int32_t COMCALL attach_to_object(void* self, int32_t object) {
  (void)self;
  camera_effect("AttachToObject", object);
  return 0;
}

static int32_t COMCALL return_to_object(void* self, int32_t object) {
  (void)self;
  camera_effect("ReturnToObject", object);
  return 0;
}

static const ICameraSrvVtbl kVtbl = {
    ENGINE_OBJECT_IUNKNOWN,     .reserved3to4 = {RESERVED(2)},      .AttachToObject = attach_to_object,
    .reserved6 = reserved_slot, .ReturnToObject = return_to_object,
};

static EngineObject object = {&kVtbl, &IID_CameraSrv, "ICameraSrv", 0};

EngineObject* camera_service(void) { return &object; }
