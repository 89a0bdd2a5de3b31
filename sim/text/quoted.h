// Names and texts in double quotes, alone or as a list, as findings, traces
// and listings quote them.
#pragma once

#include <string>
#include <vector>

namespace sim {

inline std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// a, a and b, a, b and c.
inline std::string PlainList(const std::vector<std::string>& items) {
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i) {
    list += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  }
  return list;
}

// "a", "a and b", "a, b and c", each quoted.
inline std::string QuotedList(const std::vector<std::string>& items) {
  std::vector<std::string> quoted;
  quoted.reserve(items.size());
  for (const std::string& item : items) {
    quoted.push_back(Quoted(item));
  }
  return PlainList(quoted);
}

}  // namespace sim
