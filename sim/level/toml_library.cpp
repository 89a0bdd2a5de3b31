/*
 * Stops parsing at a failed TOML_ASSERT: both branches leave without returning, as the
 * [[noreturn]] declaration demands.
 */
#include "sim/level/toml_library.h"

#include <cstdio>
#include <cstdlib>

namespace sim {

void BreakTomlAssumption(const char* expression) {
#ifdef TOLVANE_TOML_ASSUMPTIONS_ABORT
  std::fprintf(stderr, "the TOML library's assumption %s does not hold\n", expression);
  std::abort();
#else
  throw TomlAssumptionBroken(expression);
#endif
}

}  // namespace sim
