#include "effects.h"

#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>

// A relay loop delivers over a thousand messages before the module ends it,
// a chain of 3000 before the stack runs short, with several effects a post.
enum { kMaxLines = 20000, kLineSize = 200 };

static char lines[kMaxLines][kLineSize];
static int count;

void effect(const char* format, ...) {
  if (count == kMaxLines) {
    fatal("more than %d effects in one message", kMaxLines);
  }
  va_list args;
  va_start(args, format);
  /* A line is cut after 199 characters. */
  vsnprintf(lines[count++], kLineSize, format, args);
  va_end(args);
}

void effects_clear(void) { count = 0; }

int effects_count(void) { return count; }

/* The index must be below effects_count, as later places may still hold lines from before the last
   clear. */
const char* effects_line(int index) { return lines[index]; }

const char* value_text(const cScrValue* value, char* buffer, size_t size) {
  switch (value->type) {
    case VALUE_EMPTY:
      snprintf(buffer, size, value->value == 0 ? "empty" : "empty 0x%lx", (unsigned long)value->value);
      break;
    case VALUE_INT:
      /* The word is unsigned, so the cast makes 0xFFFFFFFF print as -1. */
      snprintf(buffer, size, "int %ld", (long)(int32_t)value->value);
      break;
    case VALUE_STRING:
      snprintf(buffer, size, "string \"%s\"", (const char*)(uintptr_t)value->value);
      break;
    default:
      snprintf(buffer, size, "type %ld 0x%lx", (long)value->type, (unsigned long)value->value);
      break;
  }
  return buffer;
}
