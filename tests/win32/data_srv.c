#include "check.h"
#include "effects.h"
#include "iids.h"
#include "services.h"

typedef struct IDataSrvVtbl {
  IUNKNOWN_SLOTS;
  ReservedSlot reserved3to7[5];
  int32_t(COMCALL* DrawRandomInt)(void* self, int32_t low, int32_t high);
} IDataSrvVtbl;
SLOT(IDataSrvVtbl, DrawRandomInt, 8);

enum { kMaxQueued = 8 };

static int32_t queue[kMaxQueued];
static int head;
static int tail;

void random_queue(int32_t result) {
  if (tail == kMaxQueued) {
    fatal("more than %d queued random results", kMaxQueued);
  }
  queue[tail++] = result;
}

int random_pending(void) { return tail - head; }

void random_reset(void) { head = tail = 0; }

static int32_t COMCALL draw_random_int(void* self, int32_t low, int32_t high) {
  (void)self;
  effect("DrawRandomInt %ld %ld", (long)low, (long)high);
  if (head == tail) {
    fault("DrawRandomInt %ld %ld: no result was queued for this draw", (long)low, (long)high);
    return low;
  }
  return queue[head++];
}

static const IDataSrvVtbl kVtbl = {
    ENGINE_OBJECT_IUNKNOWN,
    .reserved3to7 = {RESERVED(5)},
    .DrawRandomInt = draw_random_int,
};

static EngineObject object = {&kVtbl, &IID_DataSrv, "IDataSrv", 0};

EngineObject* data_service(void) { return &object; }
