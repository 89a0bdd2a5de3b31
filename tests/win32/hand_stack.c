/*
 * Makes a block of memory serve as a stack, runs a function on it and tells whether anything was
 * written beneath it. Making the stack fills the space below it with a pattern, and running swaps
 * the thread block's bounds and ESP around one call. The pattern check means something only after
 * a run and before the block is freed.
 */
#include "hand_stack.h"

#include <stdint.h>
#include <windows.h>

#include "check.h"

enum { kPattern = 0xA5 };
// The thread block's words on 32-bit Windows.
enum { kStackBase = 0x04, kStackLimit = 0x08, kDeallocationStack = 0xE0C };

static uintptr_t thread_block_word(uintptr_t offset) {
  uintptr_t word;
  __asm__ volatile("movl %%fs:(%1), %0" : "=r"(word) : "r"(offset));
  return word;
}

static void set_thread_block_word(uintptr_t offset, uintptr_t word) {
  __asm__ volatile("movl %0, %%fs:(%1)" : : "r"(word), "r"(offset) : "memory");
}

// Calls body(context) with ESP at `top`, aligned, and returns on the caller's
// stack: EBP keeps the caller's ESP across the call, as a callee must keep it.
void call_on_stack(char* top, void (*body)(void*), void* context);
// The 12 bytes of padding and the 4-byte context make 16, so ESP is still a multiple of 16 at the
// call. Restoring ESP from EBP also drops the argument.
__asm__(
    ".text\n"
    ".globl _call_on_stack\n"
    "_call_on_stack:\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  movl 8(%ebp), %eax\n"
    "  movl 12(%ebp), %ecx\n"
    "  movl 16(%ebp), %edx\n"
    "  movl %eax, %esp\n"
    "  andl $-16, %esp\n"
    "  subl $12, %esp\n"
    "  pushl %edx\n"
    "  call *%ecx\n"
    "  movl %ebp, %esp\n"
    "  popl %ebp\n"
    "  ret\n");

HandStack hand_stack_make(size_t allocationSize, size_t size) {
  char* allocation = VirtualAlloc(NULL, allocationSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (allocation == NULL || size > allocationSize) {
    fatal("cannot make a stack of %lu bytes in %lu (%lu)", (unsigned long)size, (unsigned long)allocationSize,
          (unsigned long)GetLastError());
  }
  // With 0x10000 bytes allocated and a size of 0x4000, bottom lies 0xC000 above the allocation,
  // and those 0xC000 bytes get the pattern.
  const HandStack stack = {allocation, allocationSize, allocation + allocationSize - size, allocation + allocationSize};
  for (char* byte = allocation; byte < stack.bottom; ++byte) {
    *byte = (char)kPattern;
  }
  return stack;
}

void hand_stack_free(HandStack* stack) {
  VirtualFree(stack->allocation, 0, MEM_RELEASE);
  stack->allocation = stack->bottom = stack->top = NULL;
}

void hand_stack_run(const HandStack* stack, void (*body)(void*), void* context) {
  const uintptr_t base = thread_block_word(kStackBase);
  const uintptr_t limit = thread_block_word(kStackLimit);
  const uintptr_t deallocation = thread_block_word(kDeallocationStack);
  // The bounds change before ESP does, and body must return normally, or the old words are not put
  // back.
  set_thread_block_word(kStackBase, (uintptr_t)stack->top);
  set_thread_block_word(kStackLimit, (uintptr_t)stack->bottom);
  set_thread_block_word(kDeallocationStack, (uintptr_t)stack->bottom);
  call_on_stack(stack->top, body, context);
  set_thread_block_word(kDeallocationStack, deallocation);
  set_thread_block_word(kStackLimit, limit);
  set_thread_block_word(kStackBase, base);
}

int hand_stack_below_untouched(const HandStack* stack) {
  for (const char* byte = stack->allocation; byte < stack->bottom; ++byte) {
    // The cast matters where char is signed: the byte then reads as -91, which never equals the
    // int 0xA5.
    if (*byte != (char)kPattern) {
      return 0;
    }
  }
  return 1;
}
