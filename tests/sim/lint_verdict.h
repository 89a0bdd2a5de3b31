// The verdict a broken level of the lint carries at its end: one comment line
// "# expect: LINE:COLUMN: warning: ... [rule]" per line the lint prints on it.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace sim_test {

struct Verdict {
  std::vector<std::string> lines;  // as the lint prints them, the level's name first
  bool atTheEnd = true;            // nothing but its lines after the first of them
};

// `name` is the level's path as the lint is given it, `toml` its text.
inline Verdict VerdictOf(const std::string& name, const std::string& toml) {
  const std::string mark = "# expect: ";
  Verdict verdict;
  std::istringstream in(toml);
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, mark.size(), mark) == 0) {
      verdict.lines.push_back(name + ":" + line.substr(mark.size()));
    } else if (!verdict.lines.empty()) {
      verdict.atTheEnd = false;
    }
  }
  return verdict;
}

}  // namespace sim_test
