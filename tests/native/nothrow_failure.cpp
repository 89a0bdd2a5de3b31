#include "tests/native/nothrow_failure.h"

#include <cstddef>
#include <new>

namespace {
bool failNext = false;
}

void FailNextNothrowArrayNew() { failNext = true; }

// Forwards to the ordinary array new, so the matching delete stays the
// runtime's own, except for the one allocation a test asked to fail.
void* operator new[](std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
  if (failNext) {
    failNext = false;
    return nullptr;
  }
  try {
    return ::operator new[](size);
  } catch (...) {
    return nullptr;
  }
}
