// The page of a sweep: one self-contained HTML file that draws, per
// expectation, its hold rate, the histogram of its times, who received a
// random choice and the seeds where it failed, from exactly the document
// `sweep --json` prints, embedded in the page.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

namespace sim {

void WriteSweepPage(const nlohmann::ordered_json& report, std::ostream& out);

}  // namespace sim
