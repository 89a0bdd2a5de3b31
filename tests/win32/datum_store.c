#include "datum_store.h"

#include <string.h>

#include "check.h"
#include "effects.h"

enum { kMaxData = 32, kNameSize = 48 };

typedef struct Datum {
  int32_t objectId;
  char className[kNameSize];
  char varName[kNameSize];
  cScrValue value;
} Datum;

static Datum data[kMaxData];
static int count;

static Datum* find(const sScrDataTag* tag) {
  for (int i = 0; i < count; ++i) {
    if (data[i].objectId == tag->objectId && strcmp(data[i].className, tag->className) == 0 &&
        strcmp(data[i].varName, tag->varName) == 0) {
      return &data[i];
    }
  }
  return NULL;
}

int store_has(const sScrDataTag* tag) { return find(tag) != NULL; }

void store_read(const sScrDataTag* tag, cScrValue* out) {
  const Datum* datum = find(tag);
  if (datum != NULL) {
    *out = datum->value;
  }
}

void store_write(const sScrDataTag* tag, const cScrValue* value) {
  char text[96];
  effect("WriteDatum %ld %s %s %s", (long)tag->objectId, tag->className, tag->varName,
         value_text(value, text, sizeof text));
  if (value->type != VALUE_INT) {
    fault("WriteDatum: the module stores integers only");
    return;
  }
  if (strlen(tag->className) >= kNameSize || strlen(tag->varName) >= kNameSize) {
    fatal("WriteDatum: a key text longer than %d bytes", kNameSize - 1);
  }
  Datum* datum = find(tag);
  if (datum == NULL) {
    if (count == kMaxData) {
      fatal("more than %d stored data", kMaxData);
    }
    datum = &data[count++];
    datum->objectId = tag->objectId;
    strcpy(datum->className, tag->className);
    strcpy(datum->varName, tag->varName);
  }
  datum->value = *value;
}

void store_clear(void) { count = 0; }
