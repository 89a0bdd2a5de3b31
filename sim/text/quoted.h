// Names and texts in double quotes, alone or as a list, as findings, traces
// and listings quote them.
#pragma once

#include <string>
#include <vector>

namespace sim {

inline std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// "a", "a and b", "a, b and c", each quoted.
inline std::string QuotedList(const std::vector<std::string>& items) {
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i) {
    list += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + Quoted(items[i]);
  }
  return list;
}

}  // namespace sim
