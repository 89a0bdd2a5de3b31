// One line per check ("ok: ..." or "FAIL: ..."), and the closing count.
#ifndef TOLVANE_HOST_CHECK_H
#define TOLVANE_HOST_CHECK_H

#include <stdint.h>

#define PRINTF_LIKE(f, a) __attribute__((format(printf, f, a)))

void check_true(int ok, const char* label, ...) PRINTF_LIKE(2, 3);
void check_int(int32_t expected, int32_t actual, const char* label, ...) PRINTF_LIKE(3, 4);
void check_ptr(const void* expected, const void* actual, const char* label, ...) PRINTF_LIKE(3, 4);
void check_str(const char* expected, const char* actual, const char* label, ...) PRINTF_LIKE(3, 4);

// A call into the engine that breaks the engine's rules: counted as a failure.
void fault(const char* what, ...) PRINTF_LIKE(1, 2);

// Ends the run when going on is impossible.
_Noreturn void fatal(const char* what, ...) PRINTF_LIKE(1, 2);

// Prints "N passed, M failed"; answers the process's exit code.
int check_summary(void);

#endif
