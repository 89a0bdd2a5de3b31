// The engine's allocator, with the IMalloc layout, counting every block so
// that a leak or a foreign or double free shows.
#ifndef TOLVANE_HOST_ALLOCATOR_H
#define TOLVANE_HOST_ALLOCATOR_H

#include <stddef.h>

#include "com.h"
#include "module_api.h"

IMalloc* allocator(void);
EngineObject* allocator_object(void);
int allocator_live_blocks(void);

// Host-side use: texts and other blocks handed to the module, and freeing
// what the host made.
void* allocator_copy(const void* data, size_t size);
char* allocator_copy_text(const char* text);
void allocator_free(void* block);

#endif
