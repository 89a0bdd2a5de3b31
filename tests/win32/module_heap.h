// The module's own heap: the host points the DLL's imports of the C runtime's
// allocation functions at counting ones, so that a check can fail the
// module's nth allocation, as when memory runs out in the game.
#ifndef TOLVANE_HOST_MODULE_HEAP_H
#define TOLVANE_HOST_MODULE_HEAP_H

#define WIN32_LEAN_AND_MEAN
#include <stddef.h>
#include <windows.h>

// Answers how many of malloc, calloc and realloc the DLL imports were redirected.
int module_heap_hook(HMODULE library);

// The module's allocations since it was hooked.
size_t module_heap_allocations(void);

// The nth allocation from now answers null (1: the next); 0 cancels.
void module_heap_fail(size_t nth);

#endif
