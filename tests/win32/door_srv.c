/*
 * Answers the module's questions about door states from a small table that the scenes fill through
 * door_set_state. Reading a state leaves no line in the effect log.
 */
#include "check.h"
#include "iids.h"
#include "services.h"

typedef struct IDoorSrvVtbl {
  IUNKNOWN_SLOTS;
  ReservedSlot reserved3to6[4];
  int32_t(COMCALL* ReadDoorState)(void* self, int32_t door);
} IDoorSrvVtbl;
SLOT(IDoorSrvVtbl, ReadDoorState, 7);

enum { kMaxDoors = 4 };

typedef struct Door {
  int32_t object;
  int32_t state;
} Door;

static Door doors[kMaxDoors];
static int count;

void door_set_state(int32_t door, int32_t state) {
  for (int i = 0; i < count; ++i) {
    if (doors[i].object == door) {
      doors[i].state = state;
      return;
    }
  }
  /* Only a new door needs room: with four stored, any of them can still change state, but a fifth
     ends the run. */
  if (count == kMaxDoors) {
    fatal("more than %d doors", kMaxDoors);
  }
  doors[count++] = (Door){door, state};
}

void door_reset(void) { count = 0; }

static int32_t COMCALL read_door_state(void* self, int32_t door) {
  (void)self;
  for (int i = 0; i < count; ++i) {
    if (doors[i].object == door) {
      return doors[i].state;
    }
  }
  /* The 0 below can also be a real stored state, so the fault is what tells the two apart. */
  fault("IDoorSrv::ReadDoorState: object %ld is no door", (long)door);
  return 0;
}

static const IDoorSrvVtbl kVtbl = {
    ENGINE_OBJECT_IUNKNOWN,
    .reserved3to6 = {RESERVED(4)},
    .ReadDoorState = read_door_state,
};

static EngineObject object = {&kVtbl, &IID_DoorSrv, "IDoorSrv", 0};

EngineObject* door_service(void) { return &object; }
