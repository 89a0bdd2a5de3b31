/*
 * Hands out heap blocks through an IMalloc-shaped object and records each one until it is freed.
 * The module's calls through the table and the host's own helpers end in the same two functions,
 * so either side can free what the other allocated. A pointer not on record is reported and left
 * alone.
 */
#include "allocator.h"

#include <stdlib.h>
#include <string.h>

#include "check.h"
#include "iids.h"

typedef struct IMallocVtbl {
  IUNKNOWN_SLOTS;
  void*(COMCALL* Alloc)(IMalloc* self, size_t size);
  ReservedSlot realloc;
  void(COMCALL* Free)(IMalloc* self, void* block);
} IMallocVtbl;
SLOT(IMallocVtbl, Alloc, 3);
SLOT(IMallocVtbl, Free, 5);

enum { kMaxBlocks = 64 };

/* The first `live` entries are the live blocks, in no fixed order. */
static void* blocks[kMaxBlocks];
static int live;

static void* COMCALL allocator_alloc(IMalloc* self, size_t size) {
  (void)self;
  if (live == kMaxBlocks) {
    fatal("more than %d live allocator blocks", kMaxBlocks);
  }
  /* malloc(0) may return NULL, which would look like exhausted memory. */
  void* block = malloc(size == 0 ? 1 : size);
  if (block == NULL) {
    fatal("out of memory");
  }
  blocks[live++] = block;
  return block;
}

static void COMCALL allocator_free_block(IMalloc* self, void* block) {
  (void)self;
  if (block == NULL) {
    return;
  }
  for (int i = 0; i < live; ++i) {
    if (blocks[i] == block) {
      /* The last entry fills the gap, keeping the list dense. */
      blocks[i] = blocks[--live];
      free(block);
      return;
    }
  }
  fault("IMalloc::Free of %p, which is not a live block of this allocator", block);
}

static const IMallocVtbl kVtbl = {
    ENGINE_OBJECT_IUNKNOWN,
    .Alloc = allocator_alloc,
    .realloc = reserved_slot,
    .Free = allocator_free_block,
};

static EngineObject object = {&kVtbl, &IID_Unknown, "IMalloc", 0};

IMalloc* allocator(void) { return (IMalloc*)&object; }

EngineObject* allocator_object(void) { return &object; }

int allocator_live_blocks(void) { return live; }

void* allocator_copy(const void* data, size_t size) { return memcpy(allocator_alloc(allocator(), size), data, size); }

char* allocator_copy_text(const char* text) { return allocator_copy(text, strlen(text) + 1); }

void allocator_free(void* block) { allocator_free_block(allocator(), block); }
