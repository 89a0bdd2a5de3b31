// Findings about a level file, printed the way a compiler prints them:
// "FILE:LINE:COLUMN: error: what is wrong; what to do", and for the lint's
// findings the rule's name at the end: "... what to do [rule-name]". One
// about the file as a whole (at line 0) is "FILE: error: ...".
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "sim/text/located.h"

namespace sim {

enum class Severity { Warning, Error };

struct Diagnostic {
  std::string file;
  SourcePos pos;
  Severity severity = Severity::Error;
  std::string text;
  std::string rule;  // the lint rule that found it; "" for faults of the level file
};

class Diagnostics {
public:
  explicit Diagnostics(std::string file) : file(std::move(file)) {}

  void Error(SourcePos pos, std::string text);
  void Warning(SourcePos pos, std::string text);
  void Add(Severity severity, SourcePos pos, std::string text, std::string rule);

  bool HasErrors() const;
  bool HasWarnings() const;
  const std::vector<Diagnostic>& All() const { return found; }
  const std::string& File() const { return file; }

private:
  std::string file;
  std::vector<Diagnostic> found;
};

// One line, without a newline.
std::string Format(const Diagnostic& diagnostic);

// One JSON object on one line, without a newline: file, line, column,
// severity ("error" or "warning"), rule ("" for a fault of the level file)
// and message.
std::string FormatJson(const Diagnostic& diagnostic);

// Every diagnostic, in the order of the file, as lines or as JSON lines.
void Print(const Diagnostics& diagnostics, std::ostream& out, bool json = false);

}  // namespace sim
