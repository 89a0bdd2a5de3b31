/*
 * Finds the candidate with the fewest edits from a misspelt text and words it as a suggestion. The
 * suggestion is dropped when the edits exceed a limit that grows with the length.
 */
#include "sim/nearest.h"

#include <algorithm>
#include <numeric>

#include "framework/text.h"

namespace sim {

namespace {

// Keeps one row of the edit table: row[j] is the distance from the part of `a` read so far to the
// first j letters of `b`.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), 0);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, as the next column needs it as its diagonal.
      const std::size_t above = row[j];
      const bool same =
          AsciiLower(static_cast<unsigned char>(a[i - 1])) == AsciiLower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string Nearest(std::string_view text, const std::vector<std::string>& candidates) {
  std::string best;
  std::size_t bestDistance = 0;
  for (const std::string& candidate : candidates) {
    const std::size_t distance = EditDistance(text, candidate);
    // A tie keeps the earlier candidate.
    if (best.empty() || distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  // Up to a third of the longer text may differ, and at least one letter.
  const std::size_t allowed = std::max<std::size_t>(1, std::max(text.size(), best.size()) / 3);
  // "Leevr" is 2 edits from "Lever" but 5 / 3 allows 1, so it gets no suggestion.
  return !best.empty() && bestDistance <= allowed ? best : std::string();
}

std::string DidYouMean(std::string_view text, const std::vector<std::string>& candidates) {
  const std::string nearest = Nearest(text, candidates);
  return nearest.empty() ? std::string() : "; did you mean \"" + nearest + "\"?";
}

}  // namespace sim
