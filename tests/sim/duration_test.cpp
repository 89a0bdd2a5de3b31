// Times as designers write them in level files, and as the trace shows them.
#include "sim/text/duration.h"

#include <gtest/gtest.h>

namespace {

TEST(DurationTest, ReadsUnitsFractionsAndPlainMilliseconds) {
  const struct {
    const char* text;
    std::int64_t ms;
  } cases[] = {{"0", 0},
               {"250", 250},
               {"250ms", 250},
               {"1.5s", 1500},
               {"2s", 2000},
               {"0.001s", 1},
               {"35min", 2100000},
               {"0.5min", 30000},
               {"1min 30s", 90000},
               {"34min 59.999s", 2099999},
               {"2147483647", 2147483647}};
  for (const auto& c : cases) {
    // A text that is refused turns into -1, which no row expects, so it shows up as a mismatch
    // that names the text.
    EXPECT_EQ(c.ms, sim::ParseDuration(c.text).value_or(-1)) << c.text;
  }
}

TEST(DurationTest, RefusesWhatIsNotAWholeNumberOfMillisecondsOnTheEnginesClock) {
  // The upper bound is the largest signed 32-bit number: 2147483648 is one past it, and 36000min
  // is 2160000000 ms. 0.0005s is half a millisecond, and a bare number takes no fraction, so "1.5"
  // is refused where "1.5s" reads.
  for (const char* text : {"", "s", "-1s", "1.5", "0.0005s", "1h", "1.5 sec", "1e3", "2147483648", "36000min", "1,5s",
                           " 1s", "1 s", "1s ", "1min  2s", "1min 2"}) {
    EXPECT_FALSE(sim::ParseDuration(text).has_value()) << text;
  }
}

TEST(DurationTest, FormatsAFormThatReadsBackExactly) {
  const struct {
    std::int64_t ms;
    const char* text;
  } cases[] = {{0, "0ms"},
               {999, "999ms"},
               {1000, "1s"},
               {1500, "1.5s"},
               {1867, "1.867s"},
               {60000, "1min"},
               {90500, "1min 30.5s"},
               {2100000, "35min"},
               {60001, "1min 1ms"},
               {750000, "12min 30s"},
               {2099999, "34min 59.999s"}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.text, sim::FormatDuration(c.ms)) << c.ms;
    // Reading the text back guards against lost digits: 2099999 is 34 whole minutes (2040000) and
    // 59999 ms, so all three decimals of 59.999s have to survive.
    EXPECT_EQ(c.ms, sim::ParseDuration(c.text).value_or(-1)) << c.text;
  }
}

}  // namespace
