/*
 * Collects findings about one file and prints them as text or JSON lines. The members append to
 * one list in the order of the calls, stamping each finding with the file's name. Print sorts a
 * copy by position, so the list itself keeps the order of finding.
 */
#include "sim/text/diagnostics.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace sim {

void Diagnostics::Error(SourcePos pos, std::string text) {
  found.push_back(Diagnostic{file, pos, Severity::Error, std::move(text), {}});
}

void Diagnostics::Warning(SourcePos pos, std::string text) {
  found.push_back(Diagnostic{file, pos, Severity::Warning, std::move(text), {}});
}

void Diagnostics::Add(Severity severity, SourcePos pos, std::string text, std::string rule) {
  found.push_back(Diagnostic{file, pos, severity, std::move(text), std::move(rule)});
}

bool Diagnostics::HasWarnings() const {
  return std::any_of(found.begin(), found.end(),
                     [](const Diagnostic& diagnostic) { return diagnostic.severity == Severity::Warning; });
}

bool Diagnostics::HasErrors() const {
  return std::any_of(found.begin(), found.end(),
                     [](const Diagnostic& diagnostic) { return diagnostic.severity == Severity::Error; });
}

std::string Format(const Diagnostic& diagnostic) {
  const bool wholeFile = diagnostic.pos.line == 0;
  return diagnostic.file +
         (wholeFile ? "" : ":" + std::to_string(diagnostic.pos.line) + ":" + std::to_string(diagnostic.pos.column)) +
         (diagnostic.severity == Severity::Error ? ": error: " : ": warning: ") + diagnostic.text +
         (diagnostic.rule.empty() ? "" : " [" + diagnostic.rule + "]");
}

std::string FormatJson(const Diagnostic& diagnostic) {
  nlohmann::ordered_json line;
  line["file"] = diagnostic.file;
  line["line"] = diagnostic.pos.line;
  line["column"] = diagnostic.pos.column;
  line["severity"] = diagnostic.severity == Severity::Error ? "error" : "warning";
  line["rule"] = diagnostic.rule;
  line["message"] = diagnostic.text;
  // An indent of -1 keeps the object on one line, and invalid UTF-8 is replaced instead of
  // throwing.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Print(const Diagnostics& diagnostics, std::ostream& out, bool json) {
  std::vector<Diagnostic> sorted = diagnostics.All();
  std::stable_sort(sorted.begin(), sorted.end(), [](const Diagnostic& a, const Diagnostic& b) {
    return a.pos.line != b.pos.line ? a.pos.line < b.pos.line : a.pos.column < b.pos.column;
  });
  for (const Diagnostic& diagnostic : sorted) {
    out << (json ? FormatJson(diagnostic) : Format(diagnostic)) << '\n';
  }
}

}  // namespace sim
