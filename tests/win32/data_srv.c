#include "check.h"
#include "effects.h"
#include "iids.h"
#include "services.h"

typedef struct IDataSrvVtbl {
  IUNKNOWN_SLOTS;
  ReservedSlot reserved3to7[5];
  int32_t(COMCALL* DrawRandomInt)(void* self, int32_t low, int32_t high);
  float(COMCALL* DrawRandomReal)(void* self);
} IDataSrvVtbl;
SLOT(IDataSrvVtbl, DrawRandomInt, 8);
SLOT(IDataSrvVtbl, DrawRandomReal, 9);

enum { kMaxQueued = 8 };

// Integer and real results wait in queues of their own; each draw takes the next of its kind.
static int32_t queue[kMaxQueued];
static int head;
static int tail;
static float realQueue[kMaxQueued];
static int realHead;
static int realTail;

// A queue that has been drawn empty starts again from its first place.
void random_queue(int32_t result) {
  if (head == tail) {
    head = tail = 0;
  }
  if (tail == kMaxQueued) {
    fatal("more than %d queued random results", kMaxQueued);
  }
  queue[tail++] = result;
}

void random_queue_real(float result) {
  if (realHead == realTail) {
    realHead = realTail = 0;
  }
  if (realTail == kMaxQueued) {
    fatal("more than %d queued random reals", kMaxQueued);
  }
  realQueue[realTail++] = result;
}

int random_pending(void) { return tail - head + realTail - realHead; }

void random_reset(void) { head = tail = realHead = realTail = 0; }

static int32_t COMCALL draw_random_int(void* self, int32_t low, int32_t high) {
  (void)self;
  effect("DrawRandomInt %ld %ld", (long)low, (long)high);
  if (head == tail) {
    fault("DrawRandomInt %ld %ld: no result was queued for this draw", (long)low, (long)high);
    return low;
  }
  return queue[head++];
}

static float COMCALL draw_random_real(void* self) {
  (void)self;
  effect("DrawRandomReal");
  if (realHead == realTail) {
    fault("DrawRandomReal: no result was queued for this draw");
    return 0.0f;
  }
  return realQueue[realHead++];
}

static const IDataSrvVtbl kVtbl = {
    ENGINE_OBJECT_IUNKNOWN,
    .reserved3to7 = {RESERVED(5)},
    .DrawRandomInt = draw_random_int,
    .DrawRandomReal = draw_random_real,
};

static EngineObject object = {&kVtbl, &IID_DataSrv, "IDataSrv", 0};

EngineObject* data_service(void) { return &object; }
