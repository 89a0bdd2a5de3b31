// The engine's script manager as the module sees it: services by identifier,
// immediate delivery, timers, and the per-object data store.
#ifndef TOLVANE_HOST_SCRIPT_HOST_H
#define TOLVANE_HOST_SCRIPT_HOST_H

#include "com.h"
#include "module_api.h"
#include "records.h"

IScriptHost* script_host(void);
EngineObject* script_host_object(void);

// The services QueryService answers with; a withdrawn one answers null.
void host_offer(EngineObject* service);
void host_withdraw(const InterfaceId* iid);

// Forgets what the last scene delivered and scheduled.
void host_reset(void);

// A copy of the last record the module passed to DeliverMessage.
const sScrMsg* host_last_delivered(void);

#endif
