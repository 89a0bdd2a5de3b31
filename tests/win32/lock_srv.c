/*
 * Answers whether an object is locked by reading its "Locked" property afresh on each call and
 * turning any nonzero value into 1; it keeps no lock state itself.
 */
#include "iids.h"
#include "services.h"

typedef struct ILockSrvVtbl {
  IUNKNOWN_SLOTS;
  ReservedSlot reserved3to4[2];
  int32_t(COMCALL* TestLocked)(void* self, const int32_t* object);
} ILockSrvVtbl;
SLOT(ILockSrvVtbl, TestLocked, 5);

static int32_t COMCALL test_locked(void* self, const int32_t* object) {
  (void)self;
  return property_int(*object, "Locked") != 0;
}

static const ILockSrvVtbl kVtbl = {
    ENGINE_OBJECT_IUNKNOWN,
    .reserved3to4 = {RESERVED(2)},
    .TestLocked = test_locked,
};

static EngineObject object = {&kVtbl, &IID_LockSrv, "ILockSrv", 0};

EngineObject* lock_service(void) { return &object; }
