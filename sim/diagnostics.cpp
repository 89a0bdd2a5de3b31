/*
 * Collects findings in the order they are reported and sorts them by position only when they are
 * printed.
 */
#include "sim/diagnostics.h"

#include <algorithm>

namespace sim {

void Diagnostics::Error(SourcePos pos, std::string text) {
  found.push_back(Diagnostic{file, pos, Severity::Error, std::move(text)});
}

void Diagnostics::Warning(SourcePos pos, std::string text) {
  found.push_back(Diagnostic{file, pos, Severity::Warning, std::move(text)});
}

// Warnings alone leave this false.
bool Diagnostics::HasErrors() const {
  return std::any_of(found.begin(), found.end(),
                     [](const Diagnostic& diagnostic) { return diagnostic.severity == Severity::Error; });
}

std::string Format(const Diagnostic& diagnostic) {
  return diagnostic.file + ":" + std::to_string(diagnostic.pos.line) + ":" + std::to_string(diagnostic.pos.column) +
         (diagnostic.severity == Severity::Error ? ": error: " : ": warning: ") + diagnostic.text;
}

void Print(const Diagnostics& diagnostics, std::ostream& out) {
  // A copy, so that sorting does not disturb the order in the collection itself.
  std::vector<Diagnostic> sorted = diagnostics.All();
  // Compares lines before columns, so 2:9 comes before 10:1. The stable sort keeps findings at the
  // same position in the order they were reported.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Diagnostic& a, const Diagnostic& b) {
    return a.pos.line != b.pos.line ? a.pos.line < b.pos.line : a.pos.column < b.pos.column;
  });
  for (const Diagnostic& diagnostic : sorted) {
    out << Format(diagnostic) << '\n';
  }
}

}  // namespace sim
