#include <stdint.h>
#include <string.h>

#include "allocator.h"
#include "check.h"
#include "iids.h"
#include "records.h"
#include "services.h"

typedef struct IPropertySrvVtbl {
  IUNKNOWN_SLOTS;
  ReservedSlot reserved3to4[2];
  int32_t(COMCALL* ReadProperty)(void* self, cScrValue* out, int32_t object, const char* name, const char* field);
  ReservedSlot reserved6to11[6];
  int32_t(COMCALL* HasProperty)(void* self, int32_t object, const char* name);
} IPropertySrvVtbl;
SLOT(IPropertySrvVtbl, ReadProperty, 5);
SLOT(IPropertySrvVtbl, HasProperty, 12);

enum { kMaxProperties = 8, kTextSize = 96 };

typedef struct Property {
  int32_t object;
  const char* name;
  int isText;
  int32_t number;
  char text[kTextSize];
} Property;

static Property properties[kMaxProperties];
static int count;

static Property* find(int32_t object, const char* name) {
  for (int i = 0; i < count; ++i) {
    if (properties[i].object == object && strcmp(properties[i].name, name) == 0) {
      return &properties[i];
    }
  }
  return NULL;
}

static Property* obtain(int32_t object, const char* name) {
  Property* property = find(object, name);
  if (property == NULL) {
    if (count == kMaxProperties) {
      fatal("more than %d properties", kMaxProperties);
    }
    property = &properties[count++];
    *property = (Property){.object = object, .name = name};
  }
  return property;
}

void property_set_text(int32_t object, const char* name, const char* text) {
  if (strlen(text) >= kTextSize) {
    fatal("property text longer than %d bytes", kTextSize - 1);
  }
  Property* property = obtain(object, name);
  property->isText = 1;
  strcpy(property->text, text);
}

void property_set_int(int32_t object, const char* name, int32_t value) {
  Property* property = obtain(object, name);
  property->isText = 0;
  property->number = value;
}

int32_t property_int(int32_t object, const char* name) {
  const Property* property = find(object, name);
  return property != NULL && !property->isText ? property->number : 0;
}

void property_reset(void) { count = 0; }

static int32_t COMCALL has_property(void* self, int32_t object, const char* name) {
  (void)self;
  return find(object, name) != NULL;
}

// A text is handed out as a block of the engine allocator; the reader frees it.
static int32_t COMCALL read_property(void* self, cScrValue* out, int32_t object, const char* name, const char* field) {
  (void)self;
  if (field != NULL) {
    fault("IPropertySrv::ReadProperty(%ld, %s): the field name must be null", (long)object, name);
  }
  if (out->type != VALUE_EMPTY) {
    fault("IPropertySrv::ReadProperty(%ld, %s): the value must be preset to empty", (long)object, name);
  }
  const Property* property = find(object, name);
  if (property == NULL) {
    fault("IPropertySrv::ReadProperty(%ld, %s): read without the property", (long)object, name);
    return 1;
  }
  if (property->isText) {
    *out = (cScrValue){(uint32_t)(uintptr_t)allocator_copy_text(property->text), VALUE_STRING};
  } else {
    *out = (cScrValue){(uint32_t)property->number, VALUE_INT};
  }
  return 0;
}

static const IPropertySrvVtbl kVtbl = {
    ENGINE_OBJECT_IUNKNOWN,         .reserved3to4 = {RESERVED(2)}, .ReadProperty = read_property,
    .reserved6to11 = {RESERVED(6)}, .HasProperty = has_property,
};

static EngineObject object = {&kVtbl, &IID_PropertySrv, "IPropertySrv", 0};

EngineObject* property_service(void) { return &object; }
