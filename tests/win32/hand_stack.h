// Stacks the host makes itself, as job systems and coroutine libraries do, and
// as this host must to give the module a small stack at all: Wine gives every
// thread and fiber at least 1 MB, whatever is asked for.
#ifndef TOLVANE_HOST_HAND_STACK_H
#define TOLVANE_HOST_HAND_STACK_H

#include <stddef.h>

typedef struct HandStack {
  char* allocation;  // committed throughout, so that it needs no guard page
  size_t allocationSize;
  char* bottom;  // the lowest byte of the stack
  char* top;     // just above its highest byte
} HandStack;

// A stack of `size` bytes at the top of an allocation of `allocationSize`;
// the bytes below the stack are filled with a pattern.
HandStack hand_stack_make(size_t allocationSize, size_t size);
void hand_stack_free(HandStack* stack);

// Runs body(context) on the stack: the thread block's StackBase, StackLimit
// and DeallocationStack are set as Windows sets them for a thread's stack,
// ESP is switched onto it, and both are restored afterwards.
void hand_stack_run(const HandStack* stack, void (*body)(void*), void* context);

// Whether the bytes below the stack still hold their pattern.
int hand_stack_below_untouched(const HandStack* stack);

#endif
