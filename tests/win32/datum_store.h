// The engine's per-object data store, keyed by (object id, class-name text,
// variable-name text) compared by content. The module stores integers only;
// a scene may put a text there, as a save from elsewhere would hold.
#ifndef TOLVANE_HOST_DATUM_STORE_H
#define TOLVANE_HOST_DATUM_STORE_H

#include "records.h"

int store_has(const sScrDataTag* tag);
void store_read(const sScrDataTag* tag, cScrValue* out);
void store_write(const sScrDataTag* tag, const cScrValue* value);
void store_clear(void);
// A text under the key; each read hands out a fresh copy, which the reader frees.
void store_put_text(int32_t objectId, const char* className, const char* varName, const char* text);

#endif
