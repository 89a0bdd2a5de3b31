// What a fuzz target does when the module answers otherwise than it must:
// says what differed and aborts, which libFuzzer reports as a crash and keeps
// the input that caused it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

[[noreturn]] inline void FuzzFailure(const std::string& what) {
  std::fprintf(stderr, "fuzz failure: %s\n", what.c_str());
  std::abort();
}
