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

// Integer and real results wait in queues of their own; each draw takes the
// next of its kind. A queue drawn empty starts again from its first place.
typedef struct Queue {
  const char* what;
  int head;
  int tail;
} Queue;

static Queue ints = {"random results", 0, 0};
static Queue reals = {"random reals", 0, 0};
static int32_t intResults[kMaxQueued];
static float realResults[kMaxQueued];

// The place for the next queued result.
static int queue_place(Queue* queue) {
  if (queue->head == queue->tail) {
    queue->head = queue->tail = 0;
  }
  if (queue->tail == kMaxQueued) {
    fatal("more than %d queued %s", kMaxQueued, queue->what);
  }
  return queue->tail++;
}

// The place of the next result to draw, or -1 when none is queued.
static int queue_next(Queue* queue) { return queue->head == queue->tail ? -1 : queue->head++; }

void random_queue(int32_t result) { intResults[queue_place(&ints)] = result; }

void random_queue_real(float result) { realResults[queue_place(&reals)] = result; }

int random_pending(void) { return ints.tail - ints.head + reals.tail - reals.head; }

void random_reset(void) { ints.head = ints.tail = reals.head = reals.tail = 0; }

static int32_t COMCALL draw_random_int(void* self, int32_t low, int32_t high) {
  (void)self;
  effect("DrawRandomInt %ld %ld", (long)low, (long)high);
  const int next = queue_next(&ints);
  if (next < 0) {
    fault("DrawRandomInt %ld %ld: no result was queued for this draw", (long)low, (long)high);
    return low;
  }
  return intResults[next];
}

static float COMCALL draw_random_real(void* self) {
  (void)self;
  effect("DrawRandomReal");
  const int next = queue_next(&reals);
  if (next < 0) {
    fault("DrawRandomReal: no result was queued for this draw");
    return 0.0f;
  }
  return realResults[next];
}

static const IDataSrvVtbl kVtbl = {
    ENGINE_OBJECT_IUNKNOWN,
    .reserved3to7 = {RESERVED(5)},
    .DrawRandomInt = draw_random_int,
    .DrawRandomReal = draw_random_real,
};

static EngineObject object = {&kVtbl, &IID_DataSrv, "IDataSrv", 0};

EngineObject* data_service(void) { return &object; }
