/*
 * Keeps the data in a fixed array that is searched from the start by object id and by the content
 * of both names. Writing goes through obtain, which finds a record or adds one, while store_has
 * and store_read only look. store_clear just sets the count to 0, which puts the old records out
 * of reach of find.
 */
#include "datum_store.h"

#include <string.h>

#include "allocator.h"
#include "check.h"
#include "effects.h"

enum { kMaxData = 32, kNameSize = 48 };

// A text datum keeps its text here and only its type in the value.
typedef struct Datum {
  int32_t objectId;
  char className[kNameSize];
  char varName[kNameSize];
  cScrValue value;
  char text[kNameSize];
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

static Datum* obtain(const sScrDataTag* tag) {
  // The size includes the terminator, so 47 characters fit and 48 end the run before either strcpy
  // below.
  if (strlen(tag->className) >= kNameSize || strlen(tag->varName) >= kNameSize) {
    fatal("a key text longer than %d bytes", kNameSize - 1);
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
  return datum;
}

int store_has(const sScrDataTag* tag) { return find(tag) != NULL; }

void store_read(const sScrDataTag* tag, cScrValue* out) {
  const Datum* datum = find(tag);
  // An absent datum leaves out untouched, so the caller must ask store_has first or fill out
  // beforehand.
  if (datum == NULL) {
    return;
  }
  *out = datum->value;
  // The stored word of a text is 0; the address of the copy goes only into the caller's value.
  if (datum->value.type == VALUE_STRING) {
    out->value = (uint32_t)(uintptr_t)allocator_copy_text(datum->text);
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
  // The whole value is replaced, so an integer written over a text changes the type too, and the
  // old text is no longer read.
  obtain(tag)->value = *value;
}

void store_put_text(int32_t objectId, const char* className, const char* varName, const char* text) {
  if (strlen(text) >= kNameSize) {
    fatal("a stored text longer than %d bytes", kNameSize - 1);
  }
  const sScrDataTag tag = {objectId, className, varName};
  Datum* datum = obtain(&tag);
  datum->value = (cScrValue){0, VALUE_STRING};
  strcpy(datum->text, text);
}

void store_clear(void) { count = 0; }
