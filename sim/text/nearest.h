// "Did you mean ...?" for a misspelt key or name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// The candidate nearest to a text by edit distance (ignoring case) among
// those close enough to be a likely slip: up to a third of the longer of the
// two may differ, and at least one letter. Ties go to the candidate given
// first. Candidates come one at a time, so that a level's names need not be
// copied into a list; each costs at most a band of the distance table around
// its diagonal, as narrow as the best distance found so far allows.
class NearestFinder {
public:
  explicit NearestFinder(std::string_view text) : text(text) {}

  void Consider(std::string_view candidate);
  // "" when no candidate was close enough.
  const std::string& Best() const { return best; }
  // "; did you mean \"x\"?" or "".
  std::string DidYouMean() const;

private:
  // The distance when it is at most `limit`, otherwise limit + 1.
  std::size_t DistanceUpTo(std::string_view candidate, std::size_t limit);

  std::string_view text;
  bool found = false;
  std::string best;
  std::size_t bestDistance = 0;
  std::vector<std::size_t> row;  // one row of the distance table, kept between candidates
};

// The nearest of the candidates, as NearestFinder finds it; otherwise "".
std::string Nearest(std::string_view text, const std::vector<std::string>& candidates);

// "; did you mean \"x\"?" or "".
std::string DidYouMean(std::string_view text, const std::vector<std::string>& candidates);

// Whether two different names (letter case aside) are one slip of the pen
// apart: a letter added, dropped or changed, or two neighbours swapped.
bool OneEditApart(std::string_view a, std::string_view b);

}  // namespace sim
