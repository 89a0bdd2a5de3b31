/*
 * Plays the engine's script manager through a table of 32 operations: it looks up offered
 * services, logs deliveries and timer calls as effects, and passes data reads and writes on to the
 * datum store. Static state links the calls. host_handling names the record under way before
 * HandleMessage runs; deliver_message compares each record with it to tell a forward from one the
 * module built, then calls the delivery hook, which may lead back into deliver_message. host_reset
 * clears the delivery and timer state but keeps the offers.
 */
#include "script_host.h"

#include <stdint.h>
#include <string.h>

#include "check.h"
#include "datum_store.h"
#include "effects.h"
#include "iids.h"

// The module calls these by position, so the reserved runs must keep their lengths. Three IUnknown
// slots and nine reserved ones put QueryService at 12; eight more after it put DeliverMessage at
// 12 + 1 + 8 = 21.
typedef struct IScriptHostVtbl {
  IUNKNOWN_SLOTS;
  ReservedSlot reserved3to11[9];
  EngineObject*(COMCALL* QueryService)(IScriptHost* self, const InterfaceId* iid);
  ReservedSlot reserved13to20[8];
  int32_t(COMCALL* DeliverMessage)(IScriptHost* self, sScrMsg* message, cScrValue* reply);
  int32_t(COMCALL* CancelTimer)(IScriptHost* self, int32_t timer);
  ReservedSlot reserved23to27[5];
  int32_t(COMCALL* ScheduleMessage)(IScriptHost* self, int32_t receiver, const char* name, int32_t delay,
                                    int32_t repeat, const cScrValue* data);
  int32_t(COMCALL* HasDatum)(IScriptHost* self, const sScrDataTag* tag);
  int32_t(COMCALL* ReadDatum)(IScriptHost* self, const sScrDataTag* tag, cScrValue* out);
  int32_t(COMCALL* WriteDatum)(IScriptHost* self, const sScrDataTag* tag, const cScrValue* value);
} IScriptHostVtbl;
SLOT(IScriptHostVtbl, QueryService, 12);
SLOT(IScriptHostVtbl, DeliverMessage, 21);
SLOT(IScriptHostVtbl, CancelTimer, 22);
SLOT(IScriptHostVtbl, ScheduleMessage, 28);
SLOT(IScriptHostVtbl, HasDatum, 29);
SLOT(IScriptHostVtbl, ReadDatum, 30);
SLOT(IScriptHostVtbl, WriteDatum, 31);
_Static_assert(sizeof(IScriptHostVtbl) == 32 * sizeof(void*), "IScriptHost has 32 operations");

enum { kMaxServices = 24, kFirstTimer = 1001 };

// A service is answered either by QueryService or by QueryInterface, never by both.
typedef struct Offer {
  EngineObject* service;
  int byInterface;
  // Hides the entry from lookups without removing it; offering the same service again clears it.
  int withdrawn;
} Offer;

static Offer offers[kMaxServices];
static int offerCount;
// The id the next ScheduleMessage answers. Ids from kFirstTimer up to but not including this one
// have been handed out since the last reset.
static int32_t nextTimer = kFirstTimer;
static sScrMsg lastDelivered;

// The record that HandleMessage is running with, its reply, and what a
// receiver answers when the module forwards that very record.
static const sScrMsg* handling;
static const cScrValue* handlingReply;
static cScrValue forwardAnswer;
// Kept apart from the reply itself, which a handler run by the delivery hook may still change.
static cScrValue answered;
static DeliveryHook onDelivery;
static int checkRecords = 1;

// Offers outlive host_reset, so a service offered again reuses its entry instead of filling
// another of the kMaxServices places. Only its withdrawn mark changes; it stays with the query
// that first answered it.
static void offer(EngineObject* service, int byInterface) {
  for (int i = 0; i < offerCount; ++i) {
    if (offers[i].service == service) {
      offers[i].withdrawn = 0;
      return;
    }
  }
  if (offerCount == kMaxServices) {
    fatal("more than %d services", kMaxServices);
  }
  offers[offerCount++] = (Offer){service, byInterface, 0};
}

void host_offer(EngineObject* service) { offer(service, 0); }

void host_offer_interface(EngineObject* service) { offer(service, 1); }

void host_withdraw(const InterfaceId* iid) {
  for (int i = 0; i < offerCount; ++i) {
    if (same_iid(offers[i].service->iid, iid)) {
      offers[i].withdrawn = 1;
    }
  }
}

void host_reset(void) {
  nextTimer = kFirstTimer;
  memset(&lastDelivered, 0, sizeof lastDelivered);
  handling = NULL;
  handlingReply = NULL;
  forwardAnswer = answered = (cScrValue){0, VALUE_EMPTY};
  onDelivery = NULL;
  checkRecords = 1;
}

void host_on_delivery(DeliveryHook hook) { onDelivery = hook; }

void host_check_records(int checking) { checkRecords = checking; }

const sScrMsg* host_last_delivered(void) { return &lastDelivered; }

void host_answer_forwards(cScrValue answer) { forwardAnswer = answer; }

// Only the addresses are kept, so both must stay valid until the next call or reset. Emptying
// answered stops an earlier forward's answer from being taken for one of this message.
void host_handling(const sScrMsg* message, const cScrValue* reply) {
  handling = message;
  handlingReply = reply;
  answered = (cScrValue){0, VALUE_EMPTY};
}

const cScrValue* host_answered(void) { return &answered; }

// Finds the first offer with this identifier that is not withdrawn and belongs to the asking
// query. The reference is counted here for the caller, who owes a Release for it; a miss counts
// nothing and answers NULL.
static EngineObject* offered(const InterfaceId* iid, int byInterface) {
  for (int i = 0; i < offerCount; ++i) {
    if (!offers[i].withdrawn && offers[i].byInterface == byInterface && same_iid(offers[i].service->iid, iid)) {
      ++offers[i].service->refs;
      return offers[i].service;
    }
  }
  return NULL;
}

static EngineObject* COMCALL query_service(IScriptHost* self, const InterfaceId* iid) {
  (void)self;
  return offered(iid, 0);
}

// IUnknown is answered by the host object itself, anything else only by a service offered by
// interface. On a miss the out pointer is set to NULL, as COM requires.
static int32_t COMCALL query_interface(void* self, const InterfaceId* iid, void** out) {
  if (same_iid(iid, &IID_Unknown)) {
    return engine_object_query_interface(self, iid, out);
  }
  *out = offered(iid, 1);
  return *out != NULL ? RESULT_OK : RESULT_NO_INTERFACE;
}

static int empty_value(const cScrValue* value) { return value->type == VALUE_EMPTY && value->value == 0; }

// The module builds one kind of record itself; the engine relies on its
// operations and on the fields it must leave empty.
static void check_relayed_record(sScrMsg* message, const cScrValue* reply) {
  // The pointer starts as its own address, which is neither the record nor NULL, so a
  // QueryInterface that leaves it unwritten fails the pointer check after it. It is set again
  // before the second query for the same reason.
  void* out = &out;
  check_int(RESULT_OK, message->vtbl->QueryInterface(message, &IID_Unknown, &out),
            "DeliverMessage record: QueryInterface(IUnknown) result");
  check_ptr(message, out, "DeliverMessage record: QueryInterface(IUnknown) answers the record");
  out = &out;
  check_int(RESULT_NO_INTERFACE, message->vtbl->QueryInterface(message, &IID_Script, &out),
            "DeliverMessage record: QueryInterface(IScript) result");
  check_ptr(NULL, out, "DeliverMessage record: QueryInterface(IScript) out pointer");
  // Both calls must answer 1: the record is not counted. One that counted from 1 would answer 2 to
  // this AddRef.
  check_int(1, (int32_t)message->vtbl->AddRef(message), "DeliverMessage record: AddRef");
  check_int(1, (int32_t)message->vtbl->Release(message), "DeliverMessage record: Release");
  check_int(0, (int32_t)message->vtbl->GetHostWord1(message), "DeliverMessage record: GetHostWord1");
  check_int(0, (int32_t)message->vtbl->GetHostWord2(message), "DeliverMessage record: GetHostWord2");
  check_true(message->hostWord1 == 0 && message->hostWord2 == 0 && message->time == 0 && message->flags == 0,
             "DeliverMessage record: host words, time and flags are 0");
  check_true(empty_value(&message->data2) && empty_value(&message->data3),
             "DeliverMessage record: data2 and data3 are empty");
  check_true(reply != NULL && empty_value(reply), "DeliverMessage: the reply is an empty value");
}

// A record is either the one being handled, passed on with its own reply,
// whose receiver's answer lands in that reply, or one the module built.
static int32_t COMCALL deliver_message(IScriptHost* self, sScrMsg* message, cScrValue* reply) {
  (void)self;
  // Identity decides, not content: a copy of the handled record counts as built by the module.
  // With no record under way, handling is NULL and no real record matches it.
  const int forwarded = message == handling;
  if (!forwarded) {
    if (checkRecords) {
      check_relayed_record(message, reply);
    }
  } else if (reply != handlingReply) {
    fault("DeliverMessage: a forwarded record must come with the reply it was handled with");
  } else {
    *reply = answered = forwardAnswer;
  }
  // Copying and logging come before the hook, so nested deliveries appear in the order they began
  // and lastDelivered ends up as the last one begun, not the last one to return.
  lastDelivered = *message;
  char data[96];
  effect("DeliverMessage %ld -> %ld %s %s%s", (long)message->sender, (long)message->receiver, message->messageName,
         value_text(&message->data1, data, sizeof data), forwarded ? " (forwarded)" : "");
  if (onDelivery != NULL) {
    onDelivery(message, reply);
  }
  return 0;
}

static int32_t COMCALL cancel_timer(IScriptHost* self, int32_t timer) {
  (void)self;
  // After two calls to ScheduleMessage nextTimer is 1003, so 1001 and 1002 pass and 1003 is a
  // fault. Right after a reset no id passes.
  if (timer < kFirstTimer || timer >= nextTimer) {
    fault("CancelTimer %ld: no such timer was handed out", (long)timer);
  }
  effect("CancelTimer %ld", (long)timer);
  return 0;
}

static int32_t COMCALL schedule_message(IScriptHost* self, int32_t receiver, const char* name, int32_t delay,
                                        int32_t repeat, const cScrValue* data) {
  (void)self;
  if (repeat != 0 && repeat != 1) {
    fault("ScheduleMessage: repeat flag %ld is neither 0 nor 1", (long)repeat);
  }
  // The timer keeps a copy of the data; this host copies values that own no block.
  if (data->type == VALUE_STRING || data->type == VALUE_VECTOR) {
    fault("ScheduleMessage: this host keeps integer data only");
  }
  char text[96];
  // The id is logged before the increment below, so the effect shows the same number the module
  // receives.
  effect("ScheduleMessage %ld %s %ld %s %s -> %ld", (long)receiver, name, (long)delay, repeat ? "periodic" : "once",
         value_text(data, text, sizeof text), (long)nextTimer);
  return nextTimer++;
}

static int32_t COMCALL has_datum(IScriptHost* self, const sScrDataTag* tag) {
  (void)self;
  return store_has(tag);
}

// A datum never stored leaves the out value as it came, so it must come as integer 0.
static int32_t COMCALL read_datum(IScriptHost* self, const sScrDataTag* tag, cScrValue* out) {
  (void)self;
  // The check comes before the read because a missing datum leaves the value alone: the module
  // would then take whatever it had put there for stored data.
  if (out->type != VALUE_INT || out->value != 0) {
    fault("ReadDatum(%ld, %s, %s): the out value must be preset to integer 0", (long)tag->objectId, tag->className,
          tag->varName);
  }
  store_read(tag, out);
  return 0;
}

static int32_t COMCALL write_datum(IScriptHost* self, const sScrDataTag* tag, const cScrValue* value) {
  (void)self;
  store_write(tag, value);
  return 0;
}

static const IScriptHostVtbl kVtbl = {
    .QueryInterface = query_interface,
    .AddRef = engine_object_add_ref,
    .Release = engine_object_release,
    .reserved3to11 = {RESERVED(9)},
    .QueryService = query_service,
    .reserved13to20 = {RESERVED(8)},
    .DeliverMessage = deliver_message,
    .CancelTimer = cancel_timer,
    .reserved23to27 = {RESERVED(5)},
    .ScheduleMessage = schedule_message,
    .HasDatum = has_datum,
    .ReadDatum = read_datum,
    .WriteDatum = write_datum,
};

// One static object serves the whole run. Its table pointer comes first, as COM callers expect,
// which is what lets script_host cast its address to IScriptHost.
static EngineObject object = {&kVtbl, &IID_Unknown, "IScriptHost", 0};

IScriptHost* script_host(void) { return (IScriptHost*)&object; }

EngineObject* script_host_object(void) { return &object; }
