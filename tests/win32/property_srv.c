/*
 * Keeps an in-memory table of object properties and serves it to the module through a COM-style
 * operation table. Checks fill the table with the property_set functions, and the module reaches
 * the same entries through HasProperty, ReadProperty and WriteProperty. Entries are keyed by
 * object and name, and a later write replaces the value, even with one of another kind. Each
 * module write is also recorded as an effect before it is stored. The table is shared static
 * state, so property_reset has to run between scenes that must not see each other's properties.
 */
#include <stdint.h>
#include <string.h>

#include "allocator.h"
#include "check.h"
#include "effects.h"
#include "iids.h"
#include "records.h"
#include "services.h"

// Slot positions are the contract with the module: three IUnknown slots (0 to 2), two reserved (3
// and 4), ReadProperty at 5, one reserved, WriteProperty at 7, four reserved (8 to 11),
// HasProperty at 12. Adding or dropping a reserved slot shifts every operation behind it.
typedef struct IPropertySrvVtbl {
  IUNKNOWN_SLOTS;
  ReservedSlot reserved3to4[2];
  int32_t(COMCALL* ReadProperty)(void* self, cScrValue* out, int32_t object, const char* name, const char* field);
  ReservedSlot reserved6;
  int32_t(COMCALL* WriteProperty)(void* self, int32_t object, const char* name, const cScrValue* value);
  ReservedSlot reserved8to11[4];
  int32_t(COMCALL* HasProperty)(void* self, int32_t object, const char* name);
} IPropertySrvVtbl;
SLOT(IPropertySrvVtbl, ReadProperty, 5);
SLOT(IPropertySrvVtbl, WriteProperty, 7);
SLOT(IPropertySrvVtbl, HasProperty, 12);

// A chain of 3000 relays has a design note a post.
enum { kMaxProperties = 3100, kNameSize = 32, kTextSize = 96 };

typedef enum PropertyKind { kNumber, kText, kVector } PropertyKind;

// The name is copied: the module may write a property under a name it does not keep.
typedef struct Property {
  int32_t object;
  char name[kNameSize];
  // Says which of number, text and vector is current. The setters leave the other two as they
  // were, so read them only after checking this.
  PropertyKind kind;
  int32_t number;
  char text[kTextSize];
  float vector[3];
} Property;

static Property properties[kMaxProperties];
// Entries in use, packed from index 0; slots from here on may hold leftovers.
static int count;

// Linear search with case-sensitive names; null when the pair is absent.
static Property* find(int32_t object, const char* name) {
  for (int i = 0; i < count; ++i) {
    if (properties[i].object == object && strcmp(properties[i].name, name) == 0) {
      return &properties[i];
    }
  }
  return NULL;
}

// Finds the entry or appends one. A new entry is zeroed, so it starts as the number 0 until the
// calling setter gives it a kind. Both limits are checked before the slot is taken, and the code
// below relies on fatal not returning.
static Property* obtain(int32_t object, const char* name) {
  Property* property = find(object, name);
  if (property == NULL) {
    if (count == kMaxProperties) {
      fatal("more than %d properties", kMaxProperties);
    }
    if (strlen(name) >= kNameSize) {
      fatal("property name longer than %d bytes", kNameSize - 1);
    }
    property = &properties[count++];
    *property = (Property){.object = object};
    strcpy(property->name, name);
  }
  return property;
}

void property_set_text(int32_t object, const char* name, const char* text) {
  // The terminator needs a byte too: 95 characters fit, 96 do not.
  if (strlen(text) >= kTextSize) {
    fatal("property text longer than %d bytes", kTextSize - 1);
  }
  Property* property = obtain(object, name);
  property->kind = kText;
  strcpy(property->text, text);
}

void property_set_int(int32_t object, const char* name, int32_t value) {
  Property* property = obtain(object, name);
  property->kind = kNumber;
  property->number = value;
}

void property_set_vector(int32_t object, const char* name, float x, float y, float z) {
  Property* property = obtain(object, name);
  property->kind = kVector;
  property->vector[0] = x;
  property->vector[1] = y;
  property->vector[2] = z;
}

int32_t property_int(int32_t object, const char* name) {
  const Property* property = find(object, name);
  // An absent property, a text and a vector all read as 0, just like a stored 0.
  return property != NULL && property->kind == kNumber ? property->number : 0;
}

// Old slots need no clearing, because find stops at count and obtain overwrites the whole slot.
void property_reset(void) { count = 0; }

static int32_t COMCALL has_property(void* self, int32_t object, const char* name) {
  (void)self;
  return find(object, name) != NULL;
}

// A text or vector is handed out as a block of the engine allocator; the reader frees it.
static int32_t COMCALL read_property(void* self, cScrValue* out, int32_t object, const char* name, const char* field) {
  (void)self;
  if (field != NULL) {
    fault("IPropertySrv::ReadProperty(%ld, %s): the field name must be null", (long)object, name);
  }
  if (out->value != 0 || (out->type != VALUE_EMPTY && out->type != VALUE_INT)) {
    fault("IPropertySrv::ReadProperty(%ld, %s): the value must be preset to empty or integer 0", (long)object, name);
  }
  const Property* property = find(object, name);
  if (property == NULL) {
    fault("IPropertySrv::ReadProperty(%ld, %s): read without the property", (long)object, name);
    // Nonzero reports failure; out keeps the caller's preset.
    return 1;
  }
  switch (property->kind) {
    case kText:
      *out = (cScrValue){(uint32_t)(uintptr_t)allocator_copy_text(property->text), VALUE_STRING};
      break;
    case kVector:
      *out = (cScrValue){(uint32_t)(uintptr_t)allocator_copy(property->vector, sizeof property->vector), VALUE_VECTOR};
      break;
    case kNumber:
      *out = (cScrValue){(uint32_t)property->number, VALUE_INT};
      break;
  }
  return 0;
}

// The engine keeps a copy; this host keeps integers and texts.
static int32_t COMCALL write_property(void* self, int32_t object, const char* name, const cScrValue* value) {
  (void)self;
  char text[96];
  // Recorded before the type is looked at, so a refused write shows among the effects as well.
  effect("WriteProperty %ld %s %s", (long)object, name, value_text(value, text, sizeof text));
  if (value->type == VALUE_INT) {
    property_set_int(object, name, (int32_t)value->value);
  } else if (value->type == VALUE_STRING) {
    property_set_text(object, name, (const char*)(uintptr_t)value->value);
  } else {
    fault("IPropertySrv::WriteProperty(%ld, %s): this host keeps integers and texts only", (long)object, name);
    return 1;
  }
  return 0;
}

static const IPropertySrvVtbl kVtbl = {
    ENGINE_OBJECT_IUNKNOWN,      .reserved3to4 = {RESERVED(2)},   .ReadProperty = read_property,
    .reserved6 = reserved_slot,  .WriteProperty = write_property, .reserved8to11 = {RESERVED(4)},
    .HasProperty = has_property,
};

static EngineObject object = {&kVtbl, &IID_PropertySrv, "IPropertySrv", 0};

EngineObject* property_service(void) { return &object; }
