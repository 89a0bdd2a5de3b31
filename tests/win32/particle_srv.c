/*
 * Plays the engine's particle group service: its one working slot records each switch as an effect
 * and faults a flag other than 0 or 1.
 */
#include "check.h"
#include "effects.h"
#include "iids.h"
#include "services.h"

typedef struct IPGroupSrvVtbl {
  IUNKNOWN_SLOTS;
  ReservedSlot reserved3to4[2];
  int32_t(COMCALL* SetParticlesActive)(void* self, int32_t group, int32_t on);
} IPGroupSrvVtbl;
SLOT(IPGroupSrvVtbl, SetParticlesActive, 5);

static int32_t COMCALL set_particles_active(void* self, int32_t group, int32_t on) {
  (void)self;
  effect("SetParticlesActive %ld %ld", (long)group, (long)on);
  /* A value such as 2 is already recorded by now, and the call still answers 0. */
  if (on != 0 && on != 1) {
    fault("IPGroupSrv::SetParticlesActive: on is %ld, neither 0 nor 1", (long)on);
  }
  return 0;
}

static const IPGroupSrvVtbl kVtbl = {
    ENGINE_OBJECT_IUNKNOWN,
    .reserved3to4 = {RESERVED(2)},
    .SetParticlesActive = set_particles_active,
};

static EngineObject object = {&kVtbl, &IID_PGroupSrv, "IPGroupSrv", 0};

EngineObject* particle_service(void) { return &object; }
