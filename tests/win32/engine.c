/*
 * Ties the host's parts into one world: engine_reset empties them and offers the services, and
 * engine_check_balanced looks for what the module left open. Both walk kReferenced, so the counts
 * set to 0 at the start are the very ones examined later.
 */
#include "engine.h"

#include <stdio.h>
#include <string.h>

#include "allocator.h"
#include "check.h"
#include "datum_store.h"
#include "effects.h"
#include "script_host.h"
#include "services.h"

typedef EngineObject* (*ObjectAccessor)(void);

static const ObjectAccessor kServices[] = {
    debug_print_service, data_service,  lock_service,       property_service, object_service,
    door_service,        link_service,  link_tools_service, quest_service,    contain_service,
    camera_service,      sound_service, powerups_service,   particle_service,
};

// Holds the services and also the script host, the allocator and the trait manager. A new service
// belongs in both lists: without the first it is not offered, without this one its count is
// neither reset nor checked.
static const ObjectAccessor kReferenced[] = {
    script_host_object, allocator_object, debug_print_service, data_service,       lock_service,  property_service,
    object_service,     door_service,     link_service,        link_tools_service, quest_service, contain_service,
    camera_service,     sound_service,    powerups_service,    particle_service,   trait_manager,
};

void engine_reset(void) {
  host_reset();
  store_clear();
  effects_clear();
  random_reset();
  property_reset();
  object_reset();
  door_reset();
  quest_reset();
  link_reset();
  trait_reset();
  // Offering again on each reset brings back services that an earlier scene withdrew.
  for (size_t i = 0; i < sizeof kServices / sizeof kServices[0]; ++i) {
    host_offer(kServices[i]());
  }
  host_offer_interface(trait_manager());
  // A reference kept by the module was reported by the scene that lost it.
  for (size_t i = 0; i < sizeof kReferenced / sizeof kReferenced[0]; ++i) {
    kReferenced[i]()->refs = 0;
  }
}

void engine_check_balanced(const char* label) {
  char problems[512] = "";
  size_t used = 0;
  for (size_t i = 0; i < sizeof kReferenced / sizeof kReferenced[0]; ++i) {
    const EngineObject* object = kReferenced[i]();
    if (object->refs != 0) {
      used +=
          (size_t)snprintf(problems + used, sizeof problems - used, " %s holds %ld", object->name, (long)object->refs);
    }
  }
  if (link_cursors_open() != 0 && used < sizeof problems) {
    used += (size_t)snprintf(problems + used, sizeof problems - used, " %d cursors open", link_cursors_open());
  }
  if (random_pending() != 0 && used < sizeof problems) {
    snprintf(problems + used, sizeof problems - used, " %d random results not drawn", random_pending());
  }
  // An empty problems text means success. With one camera reference kept, the line ends in "no
  // draw left, but ICameraSrv holds 1".
  check_true(problems[0] == '\0', "%s: every reference given back, no cursor open, no draw left%s%s", label,
             problems[0] != '\0' ? ", but" : "", problems);
}
