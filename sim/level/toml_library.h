// The TOML library, included from here alone so that every file sees it
// alike. Its assertions stay checked in every build: some malformed files
// break what it assumes, and an unchecked assumption is undefined behaviour.
// A broken one throws TomlAssumptionBroken, which the reader reports as an
// error of the level file; the fuzz build aborts instead, so that the
// fuzzer keeps the input.
#pragma once

#include <stdexcept>

namespace sim {

struct TomlAssumptionBroken : std::logic_error {
  using std::logic_error::logic_error;
};

[[noreturn]] void BreakTomlAssumption(const char* expression);

}  // namespace sim

// The library turns its assertions into assumptions under NDEBUG.
#ifdef NDEBUG
#define TOLVANE_TOML_NDEBUG
#undef NDEBUG
#endif
#define TOML_HEADER_ONLY 1
#define TOML_ASSERT(expression) ((expression) ? static_cast<void>(0) : ::sim::BreakTomlAssumption(#expression))
#include <toml++/toml.h>
#ifdef TOLVANE_TOML_NDEBUG
#define NDEBUG
#undef TOLVANE_TOML_NDEBUG
#endif
