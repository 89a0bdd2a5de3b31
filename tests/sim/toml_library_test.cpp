// The TOML library's assertions stay checked where NDEBUG is defined, as it
// is in the release and fuzz builds (CMake defines it for this file alone):
// a shape it asserts on throws rather than being assumed away.
#include "sim/level/toml_library.h"

#include <gtest/gtest.h>

namespace {

#ifndef NDEBUG
#error "this test is compiled with NDEBUG"
#endif

TEST(TomlLibraryTest, AnAssertionIsCheckedUnderNdebug) {
  EXPECT_THROW(static_cast<void>(toml::parse("[[.object]]\n")), sim::TomlAssumptionBroken);
  EXPECT_THROW(static_cast<void>(toml::parse("a = [1, }\n")), sim::TomlAssumptionBroken);
}

}  // namespace
