// Findings about a level file, printed the way a compiler prints them:
// "FILE:LINE:COLUMN: error: what is wrong; what to do".
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "sim/level.h"

namespace sim {

enum class Severity { Warning, Error };

struct Diagnostic {
  std::string file;
  SourcePos pos;
  Severity severity = Severity::Error;
  std::string text;
};

class Diagnostics {
public:
  explicit Diagnostics(std::string file) : file(std::move(file)) {}

  void Error(SourcePos pos, std::string text);
  void Warning(SourcePos pos, std::string text);

  bool HasErrors() const;
  const std::vector<Diagnostic>& All() const { return found; }
  const std::string& File() const { return file; }

private:
  std::string file;
  std::vector<Diagnostic> found;
};

// One line, without a newline.
std::string Format(const Diagnostic& diagnostic);

// Every diagnostic, in the order of the file.
void Print(const Diagnostics& diagnostics, std::ostream& out);

}  // namespace sim
