/*
 * Plays the engine's powerups service, whose one working slot records the flash as an effect and
 * answers 0.
 */
#include "effects.h"
#include "iids.h"
#include "services.h"

typedef struct IDarkPowerupsSrvVtbl {
  IUNKNOWN_SLOTS;
  ReservedSlot reserved3to4[2];
  int32_t(COMCALL* FlashFromObject)(void* self, int32_t object);
} IDarkPowerupsSrvVtbl;
/* Three IUnknown slots and two reserved ones come first, which puts FlashFromObject at 5. */
SLOT(IDarkPowerupsSrvVtbl, FlashFromObject, 5);

static int32_t COMCALL flash_from_object(void* self, int32_t object) {
  (void)self;
  effect("FlashFromObject %ld", (long)object);
  return 0;
}

static const IDarkPowerupsSrvVtbl kVtbl = {
    ENGINE_OBJECT_IUNKNOWN,
    .reserved3to4 = {RESERVED(2)},
    .FlashFromObject = flash_from_object,
};

static EngineObject object = {&kVtbl, &IID_DarkPowerupsSrv, "IDarkPowerupsSrv", 0};

EngineObject* powerups_service(void) { return &object; }
