#include "sim/sweep/sweep_stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace sim {

namespace {

constexpr double kZ = 1.959963984540054;  // the normal quantile of 97.5%
constexpr double kBasisPoints = 10000.0;

Rate Rounded(double proportion) {
  return Rate{static_cast<std::int32_t>(std::lround(std::clamp(proportion, 0.0, 1.0) * kBasisPoints))};
}

// The value at the nearest rank of `percent` in sorted values.
std::int64_t Percentile(const std::vector<std::int64_t>& sorted, std::uint64_t percent) {
  const std::uint64_t rank = (percent * sorted.size() + 99) / 100;
  return sorted[rank == 0 ? 0 : rank - 1];
}

constexpr std::int64_t kRoundSteps[] = {1, 2, 3, 5};

// The grain of the values: the greatest round number (1, 2, 3 or 5 times a
// power of ten) that divides their distances from the least, 1000 when they
// lie whole seconds apart; 1 when all are one.
std::int64_t GrainOf(const std::vector<std::int64_t>& values, std::int64_t min) {
  std::int64_t common = 0;
  for (const std::int64_t value : values) {
    common = std::gcd(common, value - min);
  }
  std::int64_t grain = 1;
  for (std::int64_t power = 1; common != 0 && power <= common; power *= 10) {
    for (const std::int64_t step : kRoundSteps) {
      if (common % (step * power) == 0) {
        grain = step * power;
      }
    }
  }
  return grain;
}

// The least round multiple of the values' grain (1, 2, 3 or 5 times a power
// of ten grains) of which kBins span max - min. The bins start at a multiple
// of it, so that they read as 600ms, 800ms, ... or 35min, 35min 30s, ...
// (times are >= 0), and no bin falls between two grains, to stay empty:
// whole seconds get bins of 1 s, not of 500 ms.
std::int64_t BinWidth(std::int64_t min, std::int64_t max, std::int64_t grain) {
  const std::int64_t least = std::max<std::int64_t>(1, (max - min + kBins - 1) / kBins);
  for (std::int64_t power = grain;; power *= 10) {
    for (const std::int64_t step : kRoundSteps) {
      if (step * power >= least) {
        return step * power;
      }
    }
  }
}

}  // namespace

Rate RateOf(std::uint64_t part, std::uint64_t whole) {
  if (whole == 0) {
    return Rate{};
  }
  // Rounded half up in integers: no floating point between the builds.
  return Rate{static_cast<std::int32_t>((part * 20000 + whole) / (2 * whole))};
}

Interval WilsonInterval(std::uint64_t held, std::uint64_t runs) {
  if (runs == 0) {
    return Interval{Rate{0}, Rate{10000}};
  }
  const double n = static_cast<double>(runs);
  const double p = static_cast<double>(held) / n;
  const double z2 = kZ * kZ;
  const double scale = 1.0 + z2 / n;
  const double centre = (p + z2 / (2.0 * n)) / scale;
  const double half = kZ * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n)) / scale;
  Interval interval{Rounded(centre - half), Rounded(centre + half)};
  // At the edges the interval reaches exactly 0 or 1.
  if (held == 0) {
    interval.low = Rate{0};
  }
  if (held == runs) {
    interval.high = Rate{10000};
  }
  return interval;
}

Distribution DistributionOf(std::vector<std::int64_t> values) {
  std::sort(values.begin(), values.end());
  Distribution distribution;
  distribution.count = values.size();
  distribution.min = values.front();
  distribution.max = values.back();
  distribution.p5 = Percentile(values, 5);
  distribution.p50 = Percentile(values, 50);
  distribution.p95 = Percentile(values, 95);
  const std::int64_t width = BinWidth(distribution.min, distribution.max, GrainOf(values, distribution.min));
  const std::int64_t first = distribution.min - distribution.min % width;
  for (std::int64_t from = first; from <= distribution.max; from += width) {
    distribution.histogram.push_back(Bin{from, from + width - 1, 0});
  }
  for (const std::int64_t value : values) {
    ++distribution.histogram[static_cast<std::size_t>((value - first) / width)].count;
  }
  return distribution;
}

}  // namespace sim
