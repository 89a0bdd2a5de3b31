/*
 * Formats the outcome of each check as one printed line and counts it as passed or failed. The
 * check_ functions compare first, prepare the texts for either outcome and leave the choice to
 * report, while fault and fatal add to the failures through fail_with. Both counts run for the
 * whole process, and check_summary turns them into the exit code.
 */
#include "check.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int passed;
static int failed;

// A passing check shows what it saw; a failing one what it expected instead.
static void report(int ok, const char* seen, const char* detail, const char* label, va_list args) {
  char text[512];
  vsnprintf(text, sizeof text, label, args);
  if (ok) {
    ++passed;
    printf("ok: %s%s\n", text, seen);
  } else {
    ++failed;
    printf("FAIL: %s%s\n", text, detail);
  }
  // Flushing after each line keeps the lines so far visible if the module later crashes the
  // process.
  fflush(stdout);
}

void check_true(int ok, const char* label, ...) {
  va_list args;
  va_start(args, label);
  report(ok, "", "", label, args);
  va_end(args);
}

void check_int(int32_t expected, int32_t actual, const char* label, ...) {
  char seen[32];
  char detail[96];
  snprintf(seen, sizeof seen, ": %ld", (long)actual);
  snprintf(detail, sizeof detail, ": expected %ld, got %ld", (long)expected, (long)actual);
  va_list args;
  va_start(args, label);
  report(expected == actual, seen, detail, label, args);
  va_end(args);
}

void check_ptr(const void* expected, const void* actual, const char* label, ...) {
  char detail[96];
  snprintf(detail, sizeof detail, ": expected %p, got %p", expected, actual);
  va_list args;
  va_start(args, label);
  report(expected == actual, "", detail, label, args);
  va_end(args);
}

void check_str(const char* expected, const char* actual, const char* label, ...) {
  // Two nulls are equal and a null differs from every text, even an empty one; strcmp runs only
  // when both are present.
  const int same = expected == NULL ? actual == NULL : actual != NULL && strcmp(expected, actual) == 0;
  char seen[160];
  char detail[320];
  snprintf(seen, sizeof seen, ": \"%s\"", actual ? actual : "(null)");
  snprintf(detail, sizeof detail, ": expected \"%s\", got \"%s\"", expected ? expected : "(null)",
           actual ? actual : "(null)");
  va_list args;
  va_start(args, label);
  report(same, seen, detail, label, args);
  va_end(args);
}

static void fail_with(const char* kind, const char* what, va_list args) {
  char text[512];
  vsnprintf(text, sizeof text, what, args);
  ++failed;
  printf("FAIL: %s: %s\n", kind, text);
  fflush(stdout);
}

void fault(const char* what, ...) {
  va_list args;
  va_start(args, what);
  fail_with("engine rule broken", what, args);
  va_end(args);
}

void fatal(const char* what, ...) {
  va_list args;
  va_start(args, what);
  fail_with("cannot go on", what, args);
  va_end(args);
  // fail_with has already counted this failure, so check_summary answers 1 here.
  exit(check_summary());
}

int check_summary(void) {
  printf("%d passed, %d failed\n", passed, failed);
  fflush(stdout);
  // A run in which nothing passed also answers 1, so an empty run does not look like a success.
  return failed == 0 && passed > 0 ? 0 : 1;
}
