/*
 * Parses a level's TOML and turns a failed parse into one error in plain words, placed where the
 * designer should look. ParseLevelToml handles two failures: a parse_error goes to PlainTomlError,
 * which matches phrases of the library's description and builds its advice from the level's own
 * lines; for a broken assumption, WhereAssumptionBreaks finds the line by parsing shorter pieces
 * of the text again. Lines hands out views into the text, which must outlive them. The matching
 * rests on the library's exact wording, and a description that fits no test falls through to
 * InPlainWords.
 */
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
    // The condition lowers `line` after comparing, so the search starts at number - 1 and ends at
    // 1: from 5 it looks at 4, 3, 2 and 1. To include the line itself, pass number + 1, as
    // PlainTomlError does for headers.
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
    // The cast matters: std::isalnum is undefined for a negative char, which a byte of a UTF-8
    // letter can be.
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
    // An ordinary syntax error counts as no break. Text cut off after some line often fails that
    // way, for instance within an open list, and the search must then go on to longer pieces.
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
  // Each entry is the offset just past a line; "a\nb" gives 2 and 3. Empty text still gets one
  // entry, 0, so `high` cannot wrap below zero.
  if (lineEnds.empty() || lineEnds.back() != text.size()) {
    lineEnds.push_back(text.size());
  }
  std::size_t low = 0;
  std::size_t high = lineEnds.size() - 1;
  // The caller has seen the whole text break, so the line sought lies within low to high. Take
  // eight lines with the break in the sixth: low is 0 and high 7; four lines read without it, so
  // low is 4; six lines break, so high is 5; five do not, so low is 5, the index of the sixth
  // line. The halving counts on a longer piece breaking once a shorter one does.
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

// A plain sentence for what the library was reading, and what to write.
struct Reading {
  std::string_view what;  // the library's words, after "Error while parsing "
  const char* words;
  const char* advice;
};

const std::vector<Reading>& Readings() {
  static const std::vector<Reading> readings{
      {"floating-point", "this number cannot be read",
       "write whole numbers as 5 or -5 and others as 1.5, or put a text in quotes"},
      {"decimal integer", "this number cannot be read", "write whole numbers as 5 or -5, or put a text in quotes"},
      {"hexadecimal integer", "this number cannot be read", "write whole numbers as 5 or -5, or put a text in quotes"},
      {"octal integer", "this number cannot be read", "write whole numbers as 5 or -5, or put a text in quotes"},
      {"binary integer", "this number cannot be read", "write whole numbers as 5 or -5, or put a text in quotes"},
      {"boolean", "this is not true or false", "write true or false in small letters, or put a text in quotes"},
      {"inf", "this number cannot be read", "write a number, or put a text in quotes"},
      {"nan", "this number cannot be read", "write a number, or put a text in quotes"},
      {"string", "this text cannot be read", "write a backslash in a text as \\\\ and a quote as \\\""},
      {"literal string", "this text cannot be read", "a text in ' quotes takes no ' and no line break"},
      {"unicode scalar sequence", "this escape cannot be read",
       "write \\u and four hex digits, e.g. \\u00E9, or the character itself"},
      {"date", "this date cannot be read", "times in a level are texts in quotes, e.g. \"1.5s\""},
      {"time", "this time cannot be read", "times in a level are texts in quotes, e.g. \"1.5s\""},
      {"date-time", "this date cannot be read", "times in a level are texts in quotes, e.g. \"1.5s\""},
      {"value", "this value cannot be read", "write a text in quotes, a number, true or false, or a list"},
      {"inline table", "this { } table cannot be read",
       "write key = value pairs between the braces, separated by commas, on one line"},
      {"array", "this list cannot be read", "write a list as [\"A\", \"B\"], its values separated by commas"},
      {"key", "this key cannot be read", "a key is one word of letters, digits, _ and -, or a text in quotes"},
      {"comment", "this comment holds a character a comment may not", "remove it"},
      {"root table", "this line is no key = value and no table header", "write key = value, or a header [[name]]"},
  };
  return readings;
}

// The library's own text, after a plain sentence.
std::string InPlainWords(std::string_view description) {
  constexpr std::string_view kParsing = "Error while parsing ";
  if (!StartsWith(description, kParsing)) {
    return "this file cannot be read as TOML (" + std::string(description) + "); save it as UTF-8 text";
  }
  const std::string_view rest = description.substr(kParsing.size());
  // Splits "boolean: some detail" into "boolean" and "some detail". Only the first ": " counts, so
  // the detail may hold others; without one, the whole rest serves as both.
  const std::size_t colon = rest.find(": ");
  const std::string_view what = rest.substr(0, colon);
  const std::string detail(colon == std::string_view::npos ? rest : rest.substr(colon + 2));
  for (const Reading& reading : Readings()) {
    // The words are compared whole, so the order of rows has no effect and "string" does not catch
    // "literal string".
    if (reading.what == what) {
      return std::string(reading.words) + " (" + detail + "); " + reading.advice;
    }
  }
  return "this line cannot be read as TOML (" + std::string(description) +
         "); compare it with the examples in docs/levels.md";
}

// A key of letters, digits, '_' and '-' for what a designer wrote as one:
// "fire_delay" of "fire delay" or "fire: delay".
std::string AsBareKey(std::string_view written) {
  std::string key;
  for (const char c : written) {
    // A run of other characters becomes one '_', with none at the start. In "fire: delay" the ':'
    // adds it and the blank after it adds nothing.
    if (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-') {
      key += c;
    } else if (!key.empty() && key.back() != '_') {
      key += '_';
    }
  }
  while (!key.empty() && key.back() == '_') {
    key.pop_back();
  }
  return key;
}

struct PlainError {
  SourcePos pos;
  std::string text;
};

// What to tell the designer about the error in the level's text `text`,
// and where: at the parser's place, or at the header it was reading.
PlainError PlainTomlError(const toml::parse_error& error, std::string_view text) {
  const std::string_view description = error.description();
  const Lines lines(text);
  const std::size_t number = error.source().begin.line;
  const std::string_view line = lines.Line(number);
  // At the end of the file the parser counts one column past the last line.
  const SourcePos at = ClampToText(text, PosOf(error.source()));
  // A missing closing quote shows up in two ways: the text runs into the line break, which is a
  // control character, or into the end of the file.
  if ((StartsWith(description, "Error while parsing string") ||
       StartsWith(description, "Error while parsing literal string")) &&
      (Has(description, "control characters") || Has(description, "end-of-file"))) {
    const char quote = StartsWith(description, "Error while parsing literal") ? '\'' : '"';
    return {at, std::string("this text has no closing quote; end it with ") + quote + " on the same line"};
  }
  if (StartsWith(description, "Error while parsing table header") ||
      StartsWith(description, "Error while parsing array-of-tables header")) {
    // The parser may have read past the header's line when it finds fault.
    const std::size_t header = lines.TableAbove(number + 1) == 0 ? number : lines.TableAbove(number + 1);
    const std::string_view headerLine = lines.Line(header);
    const std::size_t indent = headerLine.find_first_not_of(" \t");
    // headerLine is a view into `text`, so the difference of their data pointers is its offset
    // there. When the header is on another line than the error, the error moves to the header's
    // first non-blank character: a line at offset 40 indented by 2 gives 42.
    const SourcePos pos = header == number
                              ? at
                              : PositionOf(text, static_cast<std::size_t>(headerLine.data() - text.data()) +
                                                     (indent == std::string_view::npos ? 0 : indent));
    const std::string name = HeaderName(headerLine);
    if (name.empty()) {
      return {pos, "a table header needs a name, e.g. [[object]] or [[step]]"};
    }
    return {pos, "this table header is not written as [[" + name + "]]" + (name == "quest" ? " or [quest]" : "") +
                     "; tables of a level are headed [[name]], two brackets on each side"};
  }
  if (Has(description, "cannot redefine existing")) {
    const std::string_view key = lines.KeyOf(number);
    for (std::size_t earlier = number - 1; earlier > lines.TableAbove(number); --earlier) {
      if (lines.KeyOf(earlier) == key) {
        return {at, "\"" + std::string(key) + "\" is given twice in this table, first at line " +
                        std::to_string(earlier) + "; keep one of them"};
      }
    }
    return {at, "\"" + std::string(key) + "\" is given twice; keep one of them"};
  }
  if (StartsWith(description, "Error while parsing key-value pair: expected '='")) {
    const std::size_t column = error.source().begin.column;
    // The column counts from 1. For "delay: 5" with the parser stopped at the colon, column 6, the
    // key is the first five characters, "delay", and the value is ": 5"; dropping the colon leaves
    // "5", and the advice reads delay = 5.
    const std::string_view key = Trimmed(line.substr(0, column > 0 ? column - 1 : 0));
    std::string_view value = Trimmed(line.substr(column > 0 ? column - 1 : 0));
    if (!value.empty() && (value.front() == ':' || value.front() == '=')) {
      value = Trimmed(value.substr(1));
    }
    // "fire delay = 5": the '=' is there, after a key of two words.
    const std::size_t equals = value.find('=');
    // `key` may hold only "fire" here, so the whole part before '=' is taken instead, and
    // AsBareKey joins it: write fire_delay = 5.
    if (equals != std::string_view::npos) {
      const std::string_view written = Trimmed(line.substr(0, line.find('=')));
      return {at, "\"" + std::string(written) +
                      "\" is not one key; a key is one word of letters, digits, _ and -: write " + AsBareKey(written) +
                      " = " + std::string(Trimmed(value.substr(equals + 1)))};
    }
    return {at, "\"" + std::string(key) + "\" has no '=' before its value; write " + std::string(key) + " = " +
                    std::string(value.empty() ? "VALUE" : value)};
  }
  if (StartsWith(description, "Error while parsing key-value pair: expected value")) {
    return {at,
            "\"" + std::string(lines.KeyOf(number)) + "\" has no value after '='; write one, e.g. a text in quotes"};
  }
  if (StartsWith(description, "Error while parsing array: encountered end-of-file")) {
    return {at, "this list is not closed; end it with ]"};
  }
  if (Has(description, "could not determine value type") || Has(description, "expected digit")) {
    // Suggests the line with its value quoted: for delay = soon # later the advice is delay =
    // "soon", the comment left out by ValueOf.
    const std::string key(lines.KeyOf(number));
    return {at, "the value of \"" + key + "\" is no text, number or list; texts and times go in quotes: write " + key +
                    " = \"" + std::string(ValueOf(line)) + "\""};
  }
  if (Has(description, "expected a comment or whitespace, saw")) {
    return {at,
            "only a comment may follow a value on its line; write one key = value per line, and a quote inside a "
            "text as \\\""};
  }
  return {at, InPlainWords(description)};
}

}  // namespace

std::optional<toml::table> ParseLevelToml(const std::string& file, std::string_view text, Diagnostics& diagnostics) {
  try {
    return toml::parse(text, file);
  } catch (const toml::parse_error& error) {
    PlainError plain = PlainTomlError(error, text);
    diagnostics.Error(plain.pos, std::move(plain.text));
  } catch (const TomlAssumptionBroken& broken) {
    // Finding the place means parsing again at each halving, about ten times for a file of a
    // thousand lines; only a file that fails this way pays for it.
    diagnostics.Error(WhereAssumptionBreaks(file, text),
                      std::string("this line cannot be read as TOML; check its brackets, commas and quotes (the "
                                  "TOML reader found ") +
                          broken.what() + " false)");
  }
  return std::nullopt;
}

}  // namespace sim
