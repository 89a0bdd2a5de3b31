// The engine services this host offers, each an engine object that
// QueryService hands out, with what the scenes use to set up and read the world.
#ifndef TOLVANE_HOST_SERVICES_H
#define TOLVANE_HOST_SERVICES_H

#include <stddef.h>
#include <stdint.h>

#include "com.h"

// IDebugPrintSrv: each printed line becomes an effect "Print p1|p2|...|p8".
EngineObject* debug_print_service(void);

// IDataSrv: DrawRandomInt and DrawRandomReal answer the queued results of their kind in order.
EngineObject* data_service(void);
void random_queue(int32_t result);
void random_queue_real(float result);
int random_pending(void);
void random_reset(void);

// ILockSrv: an object is locked while its "Locked" property is nonzero.
EngineObject* lock_service(void);

// IPropertySrv: per-object properties holding a text, an integer or a vector.
EngineObject* property_service(void);
void property_set_text(int32_t object, const char* name, const char* text);
void property_set_int(int32_t object, const char* name, int32_t value);
void property_set_vector(int32_t object, const char* name, float x, float y, float z);
int32_t property_int(int32_t object, const char* name);
void property_reset(void);

// IObjectSrv: object names and metaproperties.
EngineObject* object_service(void);
void object_name(int32_t object, const char* name);
void metaproperty_give(int32_t object, int32_t metaproperty);
void object_reset(void);

// IQuestSrv: named integers; a variable set here exists until the next reset.
EngineObject* quest_service(void);
void quest_set(const char* name, int32_t value);
void quest_reset(void);

// IDoorSrv: a state code per door, 0 when closed.
EngineObject* door_service(void);
void door_set_state(int32_t door, int32_t state);
void door_reset(void);

// ILinkSrv and ILinkToolsSrv over one link table; cursors are counted while open.
// Link ids count up from 1 and are never reused.
EngineObject* link_service(void);
EngineObject* link_tools_service(void);
int32_t link_add(const char* flavor, int32_t from, int32_t to, const char* data);
// The first live link of the flavor between the two (0 = any object), 0 when none.
int32_t link_find(const char* flavor, int32_t from, int32_t to);
// Answers the removed link's destination.
int32_t link_remove(int32_t id);
// The destinations of the object's live links of the flavor in id order, "17,18", or "none".
const char* link_dests(const char* flavor, int32_t from, char* buffer, size_t size);
int link_cursors_open(void);
// Until the next reset, cursors answer records with the source, the
// destination or both 0, as if the engine had not filled them in.
void link_records_without_ends(int source, int dest);
void link_reset(void);

// ITraitManager, which the script host answers through QueryInterface: one
// archetype per object; DescendsFrom follows the chain above the object.
EngineObject* trait_manager(void);
void archetype_set(int32_t object, int32_t archetype);
int32_t archetype_of(int32_t object);
int descends_from(int32_t object, int32_t archetype);
void trait_reset(void);

// IContainSrv over the "Contains" links, from container to item.
EngineObject* contain_service(void);

// ICameraSrv: each call shows the flash that the object's archetype links to with "RenderFlash".
EngineObject* camera_service(void);

// ISoundScrSrv, IDarkPowerupsSrv and IPGroupSrv only log what they are asked.
EngineObject* sound_service(void);
EngineObject* powerups_service(void);
EngineObject* particle_service(void);

#endif
