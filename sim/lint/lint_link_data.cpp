// Link data that a script choosing its links by number can choose: the number written plainly ("%d").
#include "sim/lint/lint_link_data.h"

#include <algorithm>
#include <climits>

#include "sim/lint/lint_text.h"

namespace sim {

// Judges whether link data is a plainly written 32-bit decimal and rewrites near misses into that
// form. PlainFormOf strips blanks, a plus sign and leading zeros, then lets IsPlainNumber decide
// on the range. Selectable asks the same test of a link's data.
bool IsPlainNumber(const std::string& data) {
  const std::size_t at = data.size() > 1 && data[0] == '-' ? 1 : 0;
  if (at == data.size() || (data[at] == '0' && data.size() > at + 1) || data == "-0") {
    return false;
  }
  for (std::size_t i = at; i < data.size(); ++i) {
    if (data[i] < '0' || data[i] > '9') {
      return false;
    }
  }
  // Ten digits at most keep std::stoll from overflowing; 2147483648 passes here and fails the
  // range test below.
  if (data.size() - at > 10) {
    return false;
  }
  const long long value = std::stoll(data);
  return value >= INT_MIN && value <= INT_MAX;
}

std::string PlainFormOf(const std::string& data) {
  std::size_t at = 0;
  while (at < data.size() && IsSpace(data[at])) {
    ++at;
  }
  bool negative = false;
  if (at < data.size() && (data[at] == '+' || data[at] == '-')) {
    negative = data[at] == '-';
    ++at;
  }
  std::string digits;
  for (; at < data.size() && data[at] >= '0' && data[at] <= '9'; ++at) {
    digits += data[at];
  }
  while (at < data.size() && IsSpace(data[at])) {
    ++at;
  }
  if (digits.empty() || at != data.size()) {
    return "";
  }
  // For "000" the search gives npos, so the minimum, 2, leaves one "0"; "-007" keeps "7" and
  // regains its sign below.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
  const std::string plain = (negative && digits != "0" ? "-" : "") + digits;
  return IsPlainNumber(plain) ? plain : "";
}

bool Selectable(const LinkUse& use, const LinkDecl& link) {
  return !use.dataIsNumber || (link.data && IsPlainNumber(link.data->value));
}

}  // namespace sim
