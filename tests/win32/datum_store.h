// The engine's per-object data store, keyed by (object id, class-name text,
// variable-name text) compared by content. This host keeps integers only,
// the one kind the module stores.
#ifndef TOLVANE_HOST_DATUM_STORE_H
#define TOLVANE_HOST_DATUM_STORE_H

#include "records.h"

int store_has(const sScrDataTag* tag);
void store_read(const sScrDataTag* tag, cScrValue* out);
void store_write(const sScrDataTag* tag, const cScrValue* value);
void store_clear(void);

#endif
