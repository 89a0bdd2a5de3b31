#include "sim/level/toml_errors.h"

#include <cctype>
#include <vector>

#include "sim/level/toml_fields.h"
#include "sim/text/source_position.h"

namespace sim {

namespace {

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

bool Has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// The lines of the text, counted from 1.
class Lines {
public:
  explicit Lines(std::string_view text) : text(text) {}

  std::string_view Line(std::size_t number) const {
    std::size_t start = 0;
    for (std::size_t line = 1; line < number; ++line) {
      start = text.find('\n', start);
      if (start == std::string_view::npos) {
        return {};
      }
      ++start;
    }
    const std::size_t end = text.find('\n', start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  }

  // The key a line "key = value" gives, or "".
  std::string_view KeyOf(std::size_t number) const {
    const std::string_view line = Line(number);
    const std::size_t equals = line.find('=');
    return equals == std::string_view::npos ? std::string_view() : Trimmed(line.substr(0, equals));
  }

  // The line of the table header above `number`, or 0.
  std::size_t TableAbove(std::size_t number) const {
    for (std::size_t line = number; line-- > 1;) {
      if (StartsWith(Trimmed(Line(line)), "[")) {
        return line;
      }
    }
    return 0;
  }

private:
  std::string_view text;
};

// The names a header's line holds, "object" of "[[object]" or "[object]]".
std::string HeaderName(std::string_view line) {
  std::string name;
  for (const char c : line) {
    if (c == '#') {
      break;
    }
    if (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == '.') {
      name += c;
    }
  }
  return name;
}

// The value after '=' on the line, without a comment.
std::string_view ValueOf(std::string_view line) {
  const std::size_t equals = line.find('=');
  std::string_view value = equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
  return Trimmed(value.substr(0, value.find('#')));
}

bool BreaksAssumption(const std::string& file, std::string_view text) {
  try {
    static_cast<void>(toml::parse(text, file));
  } catch (const toml::parse_error&) {
    return false;
  } catch (const TomlAssumptionBroken&) {
    return true;
  }
  return false;
}

// Where the parser breaks an assumption: the first non-blank character of
// the first line it cannot read to its end without breaking one, found by
// halving the lines read.
SourcePos WhereAssumptionBreaks(const std::string& file, std::string_view text) {
  std::vector<std::size_t> lineEnds;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\n') {
      lineEnds.push_back(at + 1);
    }
  }
  if (lineEnds.empty() || lineEnds.back() != text.size()) {
    lineEnds.push_back(text.size());
  }
  std::size_t low = 0;
  std::size_t high = lineEnds.size() - 1;
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    if (BreaksAssumption(file, text.substr(0, lineEnds[middle]))) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  std::size_t start = low == 0 ? 0 : lineEnds[low - 1];
  while (start < lineEnds[low] && (text[start] == ' ' || text[start] == '\t')) {
    ++start;
  }
  return PositionOf(text, start);
}

}  // namespace

std::optional<toml::table> ParseLevelToml(const std::string& file, std::string_view text, Diagnostics& diagnostics) {
  try {
    return toml::parse(text, file);
  } catch (const toml::parse_error& error) {
    // At the end of the file the parser counts one column past the last line.
    diagnostics.Error(ClampToText(text, PosOf(error.source())), PlainTomlError(error, text));
  } catch (const TomlAssumptionBroken& broken) {
    diagnostics.Error(WhereAssumptionBreaks(file, text),
                      std::string("this line cannot be read as TOML; check its brackets, commas and quotes (the "
                                  "TOML reader found ") +
                          broken.what() + " false)");
  }
  return std::nullopt;
}

std::string PlainTomlError(const toml::parse_error& error, std::string_view text) {
  const std::string_view description = error.description();
  const Lines lines(text);
  const std::size_t number = error.source().begin.line;
  const std::string_view line = lines.Line(number);
  if ((StartsWith(description, "Error while parsing string") ||
       StartsWith(description, "Error while parsing literal string")) &&
      (Has(description, "control characters") || Has(description, "end-of-file"))) {
    const char quote = StartsWith(description, "Error while parsing literal") ? '\'' : '"';
    return std::string("this text has no closing quote; end it with ") + quote + " on the same line";
  }
  if (StartsWith(description, "Error while parsing table header") ||
      StartsWith(description, "Error while parsing array-of-tables header")) {
    const std::string name = HeaderName(line);
    return "this table header is not written as [[" + name + "]]" + (name == "quest" ? " or [quest]" : "") +
           "; tables of a level are headed [[name]], two brackets on each side";
  }
  if (Has(description, "cannot redefine existing")) {
    const std::string_view key = lines.KeyOf(number);
    for (std::size_t earlier = number - 1; earlier > lines.TableAbove(number); --earlier) {
      if (lines.KeyOf(earlier) == key) {
        return "\"" + std::string(key) + "\" is given twice in this table, first at line " + std::to_string(earlier) +
               "; keep one of them";
      }
    }
    return "\"" + std::string(key) + "\" is given twice; keep one of them";
  }
  if (StartsWith(description, "Error while parsing key-value pair: expected '='")) {
    const std::size_t column = error.source().begin.column;
    const std::string_view key = Trimmed(line.substr(0, column > 0 ? column - 1 : 0));
    std::string_view value = Trimmed(line.substr(column > 0 ? column - 1 : 0));
    if (!value.empty() && (value.front() == ':' || value.front() == '=')) {
      value = Trimmed(value.substr(1));
    }
    return "\"" + std::string(key) + "\" has no '=' before its value; write " + std::string(key) + " = " +
           std::string(value.empty() ? "VALUE" : value);
  }
  if (StartsWith(description, "Error while parsing key-value pair: expected value")) {
    return "\"" + std::string(lines.KeyOf(number)) + "\" has no value after '='; write one, e.g. a text in quotes";
  }
  if (StartsWith(description, "Error while parsing array: encountered end-of-file")) {
    return "this list is not closed; end it with ]";
  }
  if (Has(description, "could not determine value type") || Has(description, "expected digit")) {
    const std::string key(lines.KeyOf(number));
    return "the value of \"" + key + "\" is no text, number or list; texts and times go in quotes: write " + key +
           " = \"" + std::string(ValueOf(line)) + "\"";
  }
  if (Has(description, "expected a comment or whitespace, saw")) {
    return "only a comment may follow a value on its line; write one key = value per line, and a quote inside a "
           "text as \\\"";
  }
  return std::string(description);
}

}  // namespace sim
