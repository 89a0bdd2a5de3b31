/*
 * Keeps the world's links in one table and serves them to the module through a link service, a
 * link tools service and heap-allocated cursors. A scene fills the table by flavor name; the
 * module turns a name into a flavor number and uses that number to find, list, create or destroy
 * links. Destroying only marks an entry dead, so ids held by open cursors stay meaningful.
 * Creating, destroying and sending along links each write an effect line, while lookups write
 * none. Misuse by the module is counted as a fault, whereas a scene's own mistake ends the run.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "check.h"
#include "effects.h"
#include "iids.h"
#include "records.h"
#include "services.h"

// The field order is the binary interface: IUnknown takes slots 0 to 2, so AtEnd must be slot 3.
typedef struct ILinkCursorVtbl {
  IUNKNOWN_SLOTS;
  int32_t(COMCALL* AtEnd)(void* self);
  int32_t(COMCALL* CurrentLink)(void* self, sLinkRecord* out);
  int32_t(COMCALL* CurrentId)(void* self);
  const char*(COMCALL* CurrentData)(void* self);
  int32_t(COMCALL* Advance)(void* self);
} ILinkCursorVtbl;
SLOT(ILinkCursorVtbl, AtEnd, 3);
SLOT(ILinkCursorVtbl, CurrentLink, 4);
SLOT(ILinkCursorVtbl, CurrentId, 5);
SLOT(ILinkCursorVtbl, CurrentData, 6);
SLOT(ILinkCursorVtbl, Advance, 7);

typedef struct ILinkSrvVtbl {
  IUNKNOWN_SLOTS;
  // The reserved fields hold positions open: three IUnknown slots and these two put CreateLink at
  // slot 5.
  ReservedSlot reserved3to4[2];
  int32_t(COMCALL* CreateLink)(void* self, int32_t* out, int32_t flavor, int32_t from, int32_t to);
  int32_t(COMCALL* DestroyLink)(void* self, int32_t link);
  ReservedSlot reserved7;
  int32_t(COMCALL* ListLinks)(void* self, void** out, int32_t flavor, int32_t from, int32_t to);
  int32_t(COMCALL* FindLink)(void* self, int32_t* out, int32_t flavor, int32_t from, int32_t to);
  ReservedSlot reserved10;
  int32_t(COMCALL* SendAlongLinks)(void* self, const int32_t* from, const char* message, int32_t flavor,
                                   const cScrValue* data);
} ILinkSrvVtbl;
SLOT(ILinkSrvVtbl, CreateLink, 5);
SLOT(ILinkSrvVtbl, DestroyLink, 6);
SLOT(ILinkSrvVtbl, ListLinks, 8);
SLOT(ILinkSrvVtbl, FindLink, 9);
SLOT(ILinkSrvVtbl, SendAlongLinks, 11);

typedef struct ILinkToolsSrvVtbl {
  IUNKNOWN_SLOTS;
  ReservedSlot reserved3to4[2];
  int32_t(COMCALL* FlavorId)(void* self, const char* name);
  ReservedSlot reserved6;
  int32_t(COMCALL* ReadLink)(void* self, int32_t link, sLinkRecord* out);
} ILinkToolsSrvVtbl;
SLOT(ILinkToolsSrvVtbl, FlavorId, 5);
SLOT(ILinkToolsSrvVtbl, ReadLink, 7);

// A chain of 3000 relays has a link each.
enum { kMaxLinks = 3100 };

// A flavor's number is its index here. Place 0 stays empty because 0 means "any" in a search and
// "not found" from a name lookup, so loops over the names start at 1.
static const char* const kFlavors[] = {
    NULL, "ControlDevice", "ScriptParams", "Contains", "ParticleAttachement", "SoundDescription", "RenderFlash"};
enum { kFlavorCount = sizeof kFlavors / sizeof kFlavors[0] };

typedef struct Link {
  int32_t flavor;
  int32_t from;
  int32_t to;
  // The pointer is kept, not the text, so the text must outlive the link.
  const char* data;
  int alive;
} Link;

// Link ids are indices + 1, so a destroyed link's id is never reused.
static Link links[kMaxLinks];
// Counts places used since the last reset, dead links included, so destroying links makes no room
// under kMaxLinks.
static int linkCount;
static int cursorsOpen;
static int withoutSource;
static int withoutDest;

// A cursor walks the ids that matched when it was opened, passing over links
// destroyed since, so that a walk goes on after its current link is destroyed.
typedef struct Cursor {
  // Must stay first: the module's interface pointer is used both as an EngineObject and as the
  // whole Cursor.
  EngineObject com;
  // Sized like the link table, so even a search that matches every link fits.
  int32_t ids[kMaxLinks];
  int count;
  int position;
} Cursor;

static int32_t flavor_of(const char* name) {
  for (int32_t id = 1; id < kFlavorCount; ++id) {
    if (strcmp(kFlavors[id], name) == 0) {
      return id;
    }
  }
  return 0;
}

static int32_t add(int32_t flavor, int32_t from, int32_t to, const char* data) {
  if (linkCount == kMaxLinks) {
    fatal("more than %d links", kMaxLinks);
  }
  // The count after the increment is the new id: the first link goes to index 0 and gets id 1.
  links[linkCount++] = (Link){flavor, from, to, data, 1};
  return linkCount;
}

static int32_t known_flavor(const char* name) {
  const int32_t id = flavor_of(name);
  if (id == 0) {
    fatal("no link flavor %s in this host", name);
  }
  return id;
}

int32_t link_add(const char* flavor, int32_t from, int32_t to, const char* data) {
  return add(known_flavor(flavor), from, to, data);
}

int link_cursors_open(void) { return cursorsOpen; }

// Ids start again at 1, so an id kept from before a reset may name a different link afterwards.
void link_reset(void) { linkCount = cursorsOpen = withoutSource = withoutDest = 0; }

void link_records_without_ends(int source, int dest) {
  withoutSource = source;
  withoutDest = dest;
}

// The range is tested before the table is read, so 0, a negative or a too large id gives NULL.
static Link* live_link(int32_t id) { return id >= 1 && id <= linkCount && links[id - 1].alive ? &links[id - 1] : NULL; }

static int matches(const Link* link, int32_t flavor, int32_t from, int32_t to) {
  return (flavor == 0 || link->flavor == flavor) && (from == 0 || link->from == from) && (to == 0 || link->to == to);
}

// The first live link that matches, 0 when none; 0 in flavor, from or to means any.
static int32_t first_match(int32_t flavor, int32_t from, int32_t to) {
  for (int32_t id = 1; id <= linkCount; ++id) {
    const Link* link = live_link(id);
    if (link != NULL && matches(link, flavor, from, to)) {
      return id;
    }
  }
  return 0;
}

int32_t link_find(const char* flavor, int32_t from, int32_t to) { return first_match(known_flavor(flavor), from, to); }

// Returns the destination of the removed link. Unlike the module's DestroyLink, it writes no
// effect line.
int32_t link_remove(int32_t id) {
  Link* link = live_link(id);
  if (link == NULL) {
    fatal("no live link %ld to remove", (long)id);
  }
  link->alive = 0;
  return link->to;
}

const char* link_dests(const char* flavor, int32_t from, char* buffer, size_t size) {
  const int32_t id = known_flavor(flavor);
  size_t used = 0;
  buffer[0] = '\0';
  // snprintf returns the length it wanted, so used can pass size when the text is cut; this test
  // then stops the loop before size - used wraps around. Destinations 131 and 132 give "131,132".
  for (int32_t i = 1; i <= linkCount && used < size; ++i) {
    const Link* link = live_link(i);
    if (link != NULL && matches(link, id, from, 0)) {
      used += (size_t)snprintf(buffer + used, size - used, "%s%ld", used == 0 ? "" : ",", (long)link->to);
    }
  }
  return used == 0 ? "none" : buffer;
}

// With ids 1, 2, 3 and the walk on 1, destroying 1 and 2 makes the next Advance step to 2 and then
// pass on to 3.
static void skip_destroyed(Cursor* cursor) {
  while (cursor->position < cursor->count && live_link(cursor->ids[cursor->position]) == NULL) {
    ++cursor->position;
  }
}

// The fault is counted but the run goes on, so callers must handle NULL.
static Link* cursor_link(Cursor* cursor, const char* operation) {
  Link* link = cursor->position < cursor->count ? live_link(cursor->ids[cursor->position]) : NULL;
  if (link == NULL) {
    fault("ILinkCursor::%s past the end or on a destroyed link", operation);
  }
  return link;
}

static uint32_t COMCALL cursor_release(void* self) {
  Cursor* cursor = self;
  // The count is kept in a local because the cursor is gone after free. The opener's reference is
  // the first one, so one Release without any AddRef ends the cursor.
  const uint32_t refs = engine_object_release(cursor);
  if (refs == 0) {
    --cursorsOpen;
    free(cursor);
  }
  return refs;
}

static int32_t COMCALL cursor_at_end(void* self) {
  Cursor* cursor = self;
  // Looks at the position only: a walk whose current link was just destroyed is not at its end
  // until Advance moves it.
  return cursor->position >= cursor->count;
}

static void fill_record(const Link* link, sLinkRecord* out) {
  out->source = link->from;
  out->dest = link->to;
  out->flavor = (int16_t)link->flavor;
}

static int32_t COMCALL cursor_current_link(void* self, sLinkRecord* out) {
  const Link* link = cursor_link(self, "CurrentLink");
  if (link != NULL) {
    fill_record(link, out);
    // Blanks the ends in the cursor's record only; ReadLink still gives both for the same link.
    out->source = withoutSource ? 0 : out->source;
    out->dest = withoutDest ? 0 : out->dest;
  }
  return 0;
}

static int32_t COMCALL cursor_current_id(void* self) {
  Cursor* cursor = self;
  return cursor_link(cursor, "CurrentId") != NULL ? cursor->ids[cursor->position] : 0;
}

static const char* COMCALL cursor_current_data(void* self) {
  const Link* link = cursor_link(self, "CurrentData");
  return link != NULL ? link->data : NULL;
}

static int32_t COMCALL cursor_advance(void* self) {
  Cursor* cursor = self;
  // The position stays at count here, so repeated calls cannot run beyond the ids.
  if (cursor->position >= cursor->count) {
    fault("ILinkCursor::Advance past the end");
    return 1;
  }
  ++cursor->position;
  skip_destroyed(cursor);
  return 0;
}

static const ILinkCursorVtbl kCursorVtbl = {
    .QueryInterface = engine_object_query_interface,
    .AddRef = engine_object_add_ref,
    .Release = cursor_release,
    .AtEnd = cursor_at_end,
    .CurrentLink = cursor_current_link,
    .CurrentId = cursor_current_id,
    .CurrentData = cursor_current_data,
    .Advance = cursor_advance,
};

static int32_t COMCALL list_links(void* self, void** out, int32_t flavor, int32_t from, int32_t to) {
  (void)self;
  // Reads the caller's variable, which must therefore be initialised before the call.
  if (*out != NULL) {
    fault("ILinkSrv::ListLinks: the cursor out value must be preset to null");
  }
  Cursor* cursor = malloc(sizeof *cursor);
  if (cursor == NULL) {
    fatal("out of memory");
  }
  // The module asks a cursor for no identifier, so it answers to IUnknown only.
  *cursor = (Cursor){.com = {&kCursorVtbl, &IID_Unknown, "ILinkCursor", 1}};
  // The matches are fixed here, in id order. A link created during the walk is not visited, even
  // if it matches.
  for (int32_t id = 1; id <= linkCount; ++id) {
    const Link* link = live_link(id);
    if (link != NULL && matches(link, flavor, from, to)) {
      cursor->ids[cursor->count++] = id;
    }
  }
  // Paired with the decrement in cursor_release, so the number returns to 0 once each cursor has
  // been released.
  ++cursorsOpen;
  *out = cursor;
  return 0;
}

static const char* flavor_name(int32_t flavor) {
  return flavor >= 1 && flavor < kFlavorCount ? kFlavors[flavor] : "(no such flavor)";
}

static int32_t COMCALL find_link(void* self, int32_t* out, int32_t flavor, int32_t from, int32_t to) {
  (void)self;
  if (*out != 0) {
    fault("ILinkSrv::FindLink: the link out value must be preset to 0");
  }
  *out = first_match(flavor, from, to);
  return 0;
}

static int32_t COMCALL create_link(void* self, int32_t* out, int32_t flavor, int32_t from, int32_t to) {
  (void)self;
  if (*out != 0) {
    fault("ILinkSrv::CreateLink: the link out value must be preset to 0");
  }
  // Written before the arguments are checked, so a refused call leaves its line too; flavor_name
  // copes with a number outside the table.
  effect("CreateLink %ld -> %ld %s", (long)from, (long)to, flavor_name(flavor));
  // Here 0 is no wildcard: a link needs a real flavor and two real ends. On refusal the out value
  // stays as the caller set it.
  if (flavor < 1 || flavor >= kFlavorCount || from == 0 || to == 0) {
    fault("ILinkSrv::CreateLink: a link needs a known flavor and two objects");
    return 1;
  }
  *out = add(flavor, from, to, NULL);
  return 0;
}

static int32_t COMCALL destroy_link(void* self, int32_t id) {
  (void)self;
  Link* link = live_link(id);
  if (link == NULL) {
    fault("ILinkSrv::DestroyLink(%ld): no such link", (long)id);
    return 1;
  }
  // The line needs the link's ends, so it comes after the lookup, and an unknown id leaves a fault
  // but no effect.
  effect("DestroyLink %ld -> %ld %s", (long)link->from, (long)link->to, flavor_name(link->flavor));
  link->alive = 0;
  return 0;
}

static int32_t COMCALL send_along_links(void* self, const int32_t* from, const char* message, int32_t flavor,
                                        const cScrValue* data) {
  (void)self;
  char text[96];
  // Only records the request: no link is looked up and no message is delivered. A value text
  // longer than the buffer is cut.
  effect("SendAlongLinks %ld %s %s %s", (long)*from, message, flavor_name(flavor), value_text(data, text, sizeof text));
  return 0;
}

static int32_t COMCALL flavor_id(void* self, const char* name) {
  (void)self;
  const int32_t id = flavor_of(name);
  if (id == 0) {
    // An unknown name is a fault here, not the end of the run as in known_flavor, and the module
    // receives 0.
    fault("ILinkToolsSrv::FlavorId(%s): no such flavor", name);
  }
  return id;
}

static int32_t COMCALL read_link(void* self, int32_t id, sLinkRecord* out) {
  (void)self;
  const Link* link = live_link(id);
  if (link == NULL) {
    fault("ILinkToolsSrv::ReadLink(%ld): no such link", (long)id);
    return 1;
  }
  fill_record(link, out);
  return 0;
}

static const ILinkSrvVtbl kLinkVtbl = {
    ENGINE_OBJECT_IUNKNOWN,      .reserved3to4 = {RESERVED(2)}, .CreateLink = create_link,
    .DestroyLink = destroy_link, .reserved7 = reserved_slot,    .ListLinks = list_links,
    .FindLink = find_link,       .reserved10 = reserved_slot,   .SendAlongLinks = send_along_links,
};

static const ILinkToolsSrvVtbl kToolsVtbl = {
    ENGINE_OBJECT_IUNKNOWN,     .reserved3to4 = {RESERVED(2)}, .FlavorId = flavor_id,
    .reserved6 = reserved_slot, .ReadLink = read_link,
};

// Both services are static objects over the same table and are never freed, so their reference
// counts start at 0, unlike a cursor's 1.
static EngineObject linkObject = {&kLinkVtbl, &IID_LinkSrv, "ILinkSrv", 0};
static EngineObject toolsObject = {&kToolsVtbl, &IID_LinkToolsSrv, "ILinkToolsSrv", 0};

EngineObject* link_service(void) { return &linkObject; }

EngineObject* link_tools_service(void) { return &toolsObject; }
