/*
 * Scores names by edit distance, ignoring ASCII case. The free functions Nearest and DidYouMean
 * feed candidates one by one to a NearestFinder, whose best distance so far tightens the limit for
 * the next. OneEditApart works without the table and also takes a swap of neighbours as one edit.
 */
#include "sim/text/nearest.h"

#include <algorithm>

#include "engine/ascii_case.h"

namespace sim {

namespace {

bool SameLetter(char a, char b) {
  return AsciiLower(static_cast<unsigned char>(a)) == AsciiLower(static_cast<unsigned char>(b));
}

std::size_t Difference(std::size_t a, std::size_t b) { return a > b ? a - b : b - a; }

}  // namespace

// Only the cells within `limit` of the diagonal can lead to a distance of at
// most `limit`; the others count as limit + 1. A row whose cells all exceed
// the limit ends the search.
std::size_t NearestFinder::DistanceUpTo(std::string_view candidate, std::size_t limit) {
  const std::size_t beyond = limit + 1;
  if (Difference(text.size(), candidate.size()) > limit) {
    return beyond;
  }
  // The row is updated in place for each letter of the text. The band's right end moves at most
  // one cell per pass, so the cell above a new right end still holds `beyond` from here.
  row.assign(candidate.size() + 1, beyond);
  for (std::size_t j = 0; j <= std::min(candidate.size(), limit); ++j) {
    row[j] = j;
  }
  for (std::size_t i = 1; i <= text.size(); ++i) {
    const std::size_t low = i > limit ? i - limit : 1;
    const std::size_t high = std::min(candidate.size(), i + limit);
    std::size_t diagonal = row[low - 1];
    // Column 0 costs i removals; once the band has left it, this cell must read as `beyond`, not
    // as an older row's value.
    row[low - 1] = low == 1 ? std::min(i, beyond) : beyond;
    std::size_t rowLeast = row[low - 1];
    for (std::size_t j = low; j <= high; ++j) {
      const std::size_t above = row[j];
      const std::size_t replaced = diagonal + (SameLetter(text[i - 1], candidate[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, replaced, beyond});
      diagonal = above;
      rowLeast = std::min(rowLeast, row[j]);
    }
    if (rowLeast > limit) {
      return beyond;
    }
  }
  return row[candidate.size()];
}

void NearestFinder::Consider(std::string_view candidate) {
  if (found && bestDistance == 0) {
    return;
  }
  // Lengths 5 and 6 give 6 / 3 = 2; after a match at distance 2 the limit drops to 1. The return
  // above on distance 0 keeps bestDistance - 1 from wrapping around.
  std::size_t limit = std::max<std::size_t>(1, std::max(text.size(), candidate.size()) / 3);
  if (found) {
    limit = std::min(limit, bestDistance - 1);  // only a nearer one replaces it
  }
  const std::size_t distance = DistanceUpTo(candidate, limit);
  if (distance <= limit) {
    best = std::string(candidate);
    bestDistance = distance;
    found = true;
  }
}

std::string NearestFinder::DidYouMean() const { return !found ? std::string() : "; did you mean \"" + best + "\"?"; }

std::string Nearest(std::string_view text, const std::vector<std::string>& candidates) {
  NearestFinder finder(text);
  for (const std::string& candidate : candidates) {
    finder.Consider(candidate);
  }
  return finder.Best();
}

std::string DidYouMean(std::string_view text, const std::vector<std::string>& candidates) {
  NearestFinder finder(text);
  for (const std::string& candidate : candidates) {
    finder.Consider(candidate);
  }
  return finder.DidYouMean();
}

bool OneEditApart(std::string_view a, std::string_view b) {
  if (a.size() < b.size()) {
    std::swap(a, b);
  }
  if (a.size() - b.size() > 1) {
    return false;
  }
  std::size_t head = 0;  // letters alike from the front
  while (head < b.size() && SameLetter(a[head], b[head])) {
    ++head;
  }
  std::size_t tail = 0;  // and from the back, before the front ones
  // Stopping at b.size() - head keeps a letter from counting twice: "aab" and "ab" leave 3 - 1 - 1
  // = 1.
  while (tail < b.size() - head && SameLetter(a[a.size() - 1 - tail], b[b.size() - 1 - tail])) {
    ++tail;
  }
  const std::size_t differ = a.size() - head - tail;  // letters of `a` between them
  if (a.size() != b.size()) {
    return differ == 1;
  }
  // "form" and "from" leave two letters that match crosswise; equal names leave none and give
  // false.
  const bool swapped = differ == 2 && SameLetter(a[head], b[head + 1]) && SameLetter(a[head + 1], b[head]);
  return differ == 1 || swapped;
}

}  // namespace sim
