// The engine's script manager as the module sees it: services by identifier,
// immediate delivery, timers, and the per-object data store.
#ifndef TOLVANE_HOST_SCRIPT_HOST_H
#define TOLVANE_HOST_SCRIPT_HOST_H

#include "com.h"
#include "module_api.h"
#include "records.h"

IScriptHost* script_host(void);
EngineObject* script_host_object(void);

// The services QueryService answers with, and those that QueryInterface
// answers with (the trait manager); a withdrawn one is not answered.
void host_offer(EngineObject* service);
void host_offer_interface(EngineObject* service);
void host_withdraw(const InterfaceId* iid);

// The engine may deliver a record before DeliverMessage returns: while a hook
// is set, DeliverMessage hands it every record after logging it. A reset
// takes the hook away.
typedef void (*DeliveryHook)(sScrMsg* message, cScrValue* reply);
void host_on_delivery(DeliveryHook hook);
// Whether DeliverMessage checks each record the module built (on after a
// reset); a loop of a thousand deliveries checks its first few.
void host_check_records(int checking);

// Forgets what the last scene delivered, scheduled and answered.
void host_reset(void);

// A copy of the last record the module passed to DeliverMessage.
const sScrMsg* host_last_delivered(void);

// The record HandleMessage runs with and its reply. Delivering that record
// again is a forward: the receiver's answer, as set here, goes into its reply.
void host_handling(const sScrMsg* message, const cScrValue* reply);
void host_answer_forwards(cScrValue answer);
// What a forward of the current record wrote into its reply; empty when none.
const cScrValue* host_answered(void);

#endif
