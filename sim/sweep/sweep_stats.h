// The statistics of a sweep: hold rates with their 95% Wilson intervals, and
// distributions of times as percentiles and a histogram.
#pragma once

#include <cstdint>
#include <vector>

namespace sim {

// A proportion in hundredths of a percent (0..10000), so that both builds
// print the same digits whatever their floating point.
struct Rate {
  std::int32_t basisPoints = 0;
};

Rate RateOf(std::uint64_t part, std::uint64_t whole);

// The 95% Wilson score interval of `held` successes in `runs` trials.
struct Interval {
  Rate low;
  Rate high;
};
Interval WilsonInterval(std::uint64_t held, std::uint64_t runs);

struct Bin {
  std::int64_t from = 0;  // both ends included
  std::int64_t to = 0;
  std::uint64_t count = 0;
};

struct Distribution {
  std::uint64_t count = 0;
  std::int64_t min = 0;
  std::int64_t p5 = 0;
  std::int64_t p50 = 0;
  std::int64_t p95 = 0;
  std::int64_t max = 0;
  // Bins of one round width, a multiple of the values' common grain, from a
  // multiple of it at or below min to the one that holds max: at most
  // kBins + 1.
  std::vector<Bin> histogram;
};

constexpr std::int64_t kBins = 10;

// Of at least one value; the percentiles are of the nearest rank.
Distribution DistributionOf(std::vector<std::int64_t> values);

}  // namespace sim
