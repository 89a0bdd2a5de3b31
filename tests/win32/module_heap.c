/*
 * Counts a DLL's calls to malloc, calloc and realloc and can make a chosen one answer null.
 * module_heap_hook rewrites the DLL's import slots to point at the counting functions, which share
 * one running count and one ordinal to fail. Only that DLL's slots change, so the counting
 * functions still reach the real allocator.
 */
#include "module_heap.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

static size_t allocations;
static size_t failing;  // the ordinal that fails; 0: none

// Counts one allocation; nonzero when it is the one to fail.
static int fails(void) {
  ++allocations;
  if (allocations != failing) {
    return 0;
  }
  // Cleared once used, so a single request fails a single allocation. The failed call has been
  // counted as well.
  failing = 0;
  return 1;
}

static void* counted_malloc(size_t size) { return fails() ? NULL : malloc(size); }

static void* counted_calloc(size_t count, size_t size) { return fails() ? NULL : calloc(count, size); }

// A failed realloc leaves the block as it was.
static void* counted_realloc(void* block, size_t size) { return fails() ? NULL : realloc(block, size); }

static const struct {
  const char* name;
  void* replacement;
} kCounted[] = {
    {"malloc", (void*)counted_malloc},
    {"calloc", (void*)counted_calloc},
    {"realloc", (void*)counted_realloc},
};

static void* counted_for(const char* name) {
  for (size_t i = 0; i < sizeof kCounted / sizeof kCounted[0]; ++i) {
    if (strcmp(kCounted[i].name, name) == 0) {
      return kCounted[i].replacement;
    }
  }
  return NULL;
}

static void redirect(IMAGE_THUNK_DATA* slot, void* replacement) {
  DWORD was = 0;
  // Import slots may lie in read-only memory, so the page is made writable for the store and then
  // given back its former protection.
  VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &was);
  slot->u1.Function = (DWORD)(uintptr_t)replacement;
  VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, was, &was);
}

int module_heap_hook(HMODULE library) {
  BYTE* base = (BYTE*)library;
  const IMAGE_NT_HEADERS* headers = (const IMAGE_NT_HEADERS*)(base + ((const IMAGE_DOS_HEADER*)base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  int redirected = 0;
  for (const IMAGE_IMPORT_DESCRIPTOR* dll = (const IMAGE_IMPORT_DESCRIPTOR*)(base + imports.VirtualAddress);
       dll->Name != 0; ++dll) {
    if (_stricmp((const char*)(base + dll->Name), "msvcrt.dll") != 0) {
      continue;
    }
    // The two arrays run in parallel: this one still holds the imported names, while the loader
    // has overwritten the other with the function addresses.
    const IMAGE_THUNK_DATA* names = (const IMAGE_THUNK_DATA*)(base + dll->OriginalFirstThunk);
    IMAGE_THUNK_DATA* slots = (IMAGE_THUNK_DATA*)(base + dll->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      // An import by ordinal carries no name to compare.
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
        continue;
      }
      const IMAGE_IMPORT_BY_NAME* import = (const IMAGE_IMPORT_BY_NAME*)(base + names->u1.AddressOfData);
      void* replacement = counted_for((const char*)import->Name);
      if (replacement != NULL) {
        redirect(slots, replacement);
        ++redirected;
      }
    }
  }
  return redirected;
}

size_t module_heap_allocations(void) { return allocations; }

// Turns a distance into an absolute ordinal: after 7 allocations, 1 sets failing to 8, the next
// one. A new call replaces an earlier request.
void module_heap_fail(size_t nth) { failing = nth == 0 ? 0 : allocations + nth; }
