// The log of what the module made the engine do during one message, one line
// per effect, which the checks compare with the expected lines.
#ifndef TOLVANE_HOST_EFFECTS_H
#define TOLVANE_HOST_EFFECTS_H

#include <stddef.h>

#include "check.h"
#include "records.h"

void effect(const char* format, ...) PRINTF_LIKE(1, 2);
void effects_clear(void);
int effects_count(void);
const char* effects_line(int index);

// "empty", "int 5", "string \"abc\"", or type and raw word for anything else.
const char* value_text(const cScrValue* value, char* buffer, size_t size);

#endif
