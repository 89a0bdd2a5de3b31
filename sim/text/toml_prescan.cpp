#include "sim/text/toml_prescan.h"

#include <cstdint>
#include <cstdio>

namespace sim {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsAscii(char byte) { return static_cast<unsigned char>(byte) < 0x80U; }

// The code point of the UTF-8 sequence at `offset`, or none when the bytes
// there are not a whole, shortest UTF-8 sequence.
std::optional<std::uint32_t> CodePointAt(std::string_view text, std::size_t offset) {
  const auto lead = static_cast<unsigned char>(text[offset]);
  std::size_t length = 0;
  std::uint32_t point = 0;
  if (lead >= 0xC2U && lead <= 0xDFU) {
    length = 2;
    point = lead & 0x1FU;
  } else if (lead >= 0xE0U && lead <= 0xEFU) {
    length = 3;
    point = lead & 0x0FU;
  } else if (lead >= 0xF0U && lead <= 0xF4U) {
    length = 4;
    point = lead & 0x07U;
  } else {
    return std::nullopt;
  }
  if (offset + length > text.size()) {
    return std::nullopt;
  }
  for (std::size_t at = 1; at < length; ++at) {
    const auto next = static_cast<unsigned char>(text[offset + at]);
    if ((next & 0xC0U) != 0x80U) {
      return std::nullopt;
    }
    point = (point << 6U) | (next & 0x3FU);
  }
  const bool shortest = (length == 3 && point >= 0x800U) || (length == 4 && point >= 0x10000U) || length == 2;
  if (!shortest || point > 0x10FFFFU || (point >= 0xD800U && point <= 0xDFFFU)) {
    return std::nullopt;
  }
  return point;
}

// The character in words: its code point, and itself when it is one.
std::string Describe(std::string_view text, std::size_t offset) {
  char code[16];
  const auto point = CodePointAt(text, offset);
  if (!point) {
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(text[offset]));
    return std::string("the byte ") + code + ", which is not UTF-8 text,";
  }
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*point));
  const std::size_t length = *point < 0x80U ? 1 : *point < 0x800U ? 2 : *point < 0x10000U ? 3 : 4;
  return "the character \"" + std::string(text.substr(offset, length)) + "\" (" + code + ")";
}

bool IsTypographicQuote(std::string_view text, std::size_t offset) {
  const auto point = CodePointAt(text, offset);
  return point && (*point == 0x2018U || *point == 0x2019U || *point == 0x201CU || *point == 0x201DU);
}

PrescanFinding Outside(std::string_view text, std::size_t offset) {
  std::string advice = IsTypographicQuote(text, offset)
                           ? "; write texts between straight quotes, \"...\""
                           : "; keys, numbers and true or false are plain ASCII: remove it, or put it inside a "
                             "text in quotes";
  return PrescanFinding{offset, Describe(text, offset) + " is outside every text in quotes" + advice};
}

PrescanFinding AfterBackslash(std::string_view text, std::size_t offset) {
  std::string advice = "; remove the backslash or write the character otherwise";
  if (const auto point = CodePointAt(text, offset)) {
    char escape[16];
    std::snprintf(escape, sizeof escape, *point < 0x10000U ? "\\u%04X" : "\\U%08X", static_cast<unsigned>(*point));
    advice = "; write it as the escape " + std::string(escape) + " instead";
  }
  return PrescanFinding{offset, Describe(text, offset) +
                                    " follows a backslash in a \"\"\" text, where it cannot be read safely" + advice};
}

bool IsBareKeyCharacter(char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '_' ||
         byte == '-';
}

bool IsDigit(char byte) { return byte >= '0' && byte <= '9'; }

bool IsBlank(char byte) { return byte == ' ' || byte == '\t' || byte == '\r'; }

// The header's name as far as it can be told: its key characters and inner
// dots, "object" of "[[.object]]".
std::string HeaderNameOn(std::string_view line) {
  std::string name;
  for (const char byte : line.substr(0, line.find('#'))) {
    if (IsBareKeyCharacter(byte) || (byte == '.' && !name.empty())) {
      name += byte;
    }
  }
  while (!name.empty() && name.back() == '.') {
    name.pop_back();
  }
  return name;
}

PrescanFinding NamelessHeader(std::string_view text, std::size_t offset) {
  const std::string name = HeaderNameOn(text.substr(offset, text.find('\n', offset) - offset));
  return PrescanFinding{offset, name.empty() ? "a table header needs a name, e.g. [[object]] or [[step]]"
                                             : "a table header needs a name: write [[" + name + "]]"};
}

PrescanFinding BraceClosingList(std::size_t offset) {
  return PrescanFinding{offset, "a list written with [ is closed here with }; end it with ] instead"};
}

PrescanFinding GluedQuote(std::size_t offset) {
  return PrescanFinding{offset,
                        "this quote follows the value before it with no space, so it starts no text; "
                        "write the text alone after '=', e.g. name = \"...\""};
}

class Scan {
public:
  explicit Scan(std::string_view text) : text(text) {}

  std::optional<PrescanFinding> Run() {
    begin = text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0 ? kByteOrderMark.size() : 0;
    at = begin;
    while (at < text.size() && !found) {
      const char byte = text[at];
      if (bareValue && byte == ' ' && DateShaped() && OneDigitAlone(at + 1)) {
        found = PrescanFinding{at,
                               "a date and time is written 1987-07-05 17:45:00, two digits to its hour; the "
                               "times of a level are texts in quotes, e.g. \"1.5s\""};
      } else if (byte == '#' || byte == '\n' || IsBlank(byte)) {
        bareValue = false;
      }
      if (byte == '#') {
        SkipTo('\n');
      } else if (byte == '\n') {
        NewLine();
      } else if (IsBlank(byte)) {
        ++at;
      } else {
        Significant(byte);
        lineStart = false;
      }
    }
    return found;
  }

private:
  void SkipTo(char end) {
    const std::size_t next = text.find(end, at);
    at = next == std::string_view::npos ? text.size() : next;
  }

  void NewLine() {
    ++at;
    gluedQuote.reset();
    if (open.empty()) {
      lineStart = true;
      keySide = true;
    }
  }

  // A character other than a blank or a comment's.
  void Significant(char byte) {
    if (valueDue && byte == '}') {
      found = BraceClosingList(at);
      return;
    }
    valueDue = false;
    if (bareValue) {
      InBareValue(byte);
    } else if (byte == '"' || byte == '\'') {
      Quote(byte);
    } else if (!IsAscii(byte)) {
      found = gluedQuote ? GluedQuote(*gluedQuote) : Outside(text, at);
    } else if (byte == '[' && lineStart && open.empty()) {
      Header();
    } else {
      Structure(byte);
      bareValue = !keySide && byte != '[' && byte != ']' && byte != '{' && byte != '}' && byte != ',' && byte != '=';
      bareStart = at;
      ++at;
    }
  }

  // The parser reads a number, a date or true or false on to a blank, a
  // comma, a bracket, a brace or a comment, whatever comes before: a quote
  // there starts no text.
  void InBareValue(char byte) {
    if (byte == ',' || byte == ']' || byte == '}') {
      bareValue = false;
      Structure(byte);
    } else if (byte == '"' || byte == '\'') {
      gluedQuote = gluedQuote.value_or(at);
    } else if (!IsAscii(byte)) {
      found = gluedQuote ? GluedQuote(*gluedQuote) : Outside(text, at);
      return;
    } else if ((byte == 'T' || byte == 't') && AfterDate() && !(at + 1 < text.size() && IsDigit(text[at + 1]))) {
      found = PrescanFinding{at,
                             "the time after this date's T is not there; write a date and time as "
                             "1987-07-05T17:45:00, and the times of a level as texts in quotes, e.g. \"1.5s\""};
      return;
    }
    ++at;
  }

  // Whether the bare value up to `at` has the shape the library takes for a
  // date that a time may follow after a space: ten characters besides
  // underscores, the first a digit, the fifth and eighth '-'.
  bool DateShaped() const {
    std::string shape;
    for (std::size_t offset = bareStart; offset < at; ++offset) {
      if (text[offset] != '_') {
        shape += text[offset];
      }
    }
    return shape.size() == 10 && IsDigit(shape[0]) && shape[4] == '-' && shape[7] == '-';
  }

  // Whether one digit stands at `offset` with what ends a value after it:
  // after a date and a space the library reads a time, asserting a second.
  bool OneDigitAlone(std::size_t offset) const {
    if (offset + 1 >= text.size() || !IsDigit(text[offset])) {
      return false;
    }
    const char next = text[offset + 1];
    return IsBlank(next) || next == '\n' || next == '#' || next == ',' || next == ']' || next == '}';
  }

  // Whether "YYYY-MM-DD" ends just before `at`: the library then reads a
  // time after a T, and asserts there is one.
  bool AfterDate() const {
    constexpr std::string_view kShape = "dddd-dd-dd";
    if (at < kShape.size()) {
      return false;
    }
    for (std::size_t i = 0; i < kShape.size(); ++i) {
      const char byte = text[at - kShape.size() + i];
      if (kShape[i] == 'd' ? !IsDigit(byte) : byte != '-') {
        return false;
      }
    }
    return true;
  }

  // Brackets, braces, commas and '=' tell keys from values and where a
  // list waits for a value.
  void Structure(char byte) {
    const char inside = open.empty() ? '\0' : open.back();
    if (byte == '[' || byte == '{') {
      open.push_back(byte);
      valueDue = byte == '[';
      keySide = byte == '{';
    } else if ((byte == ']' && inside == '[') || (byte == '}' && inside == '{')) {
      open.pop_back();
      keySide = false;
    } else if (byte == ',') {
      valueDue = inside == '[';
      keySide = inside == '{';
    } else if (byte == '=' && inside != '[') {
      keySide = false;
    }
  }

  // The library reads past "[" or "[[" only to a key or a closing bracket.
  void Header() {
    std::size_t next = at + 1;
    if (next < text.size() && text[next] == '[') {
      ++next;
    }
    // A lone '\r' is no blank to the library.
    while (next < text.size() && (text[next] == ' ' || text[next] == '\t')) {
      ++next;
    }
    const char first = next < text.size() ? text[next] : '\n';
    if (!IsBareKeyCharacter(first) && first != '"' && first != '\'' && first != ']') {
      found = NamelessHeader(text, at);
      return;
    }
    at = next;
    keySide = true;
  }

  // A quote starts a text where a key or a value may start; glued to a bare
  // value ("2\"...\"") it does not, while the parser reads on in the value.
  void Quote(char quote) {
    const char before = at > begin ? text[at - 1] : '\n';
    const bool starts = IsBlank(before) || before == '\n' || before == '=' || before == '[' || before == ',' ||
                        before == '{' || (before == '.' && keySide);
    if (!starts) {
      gluedQuote = gluedQuote.value_or(at);
      ++at;
    } else if (text.compare(at, 3, std::string(3, quote)) == 0) {
      at += 3;
      MultiLineText(quote);
    } else {
      ++at;
      OneLineText(quote);
    }
  }

  // Up to the closing quote, or to the line's end, where the parser will
  // report the text unclosed.
  void OneLineText(char quote) {
    while (at < text.size() && text[at] != '\n') {
      if (text[at] == quote) {
        ++at;
        return;
      }
      at += quote == '"' && text[at] == '\\' && at + 1 < text.size() && text[at + 1] != '\n' ? 2 : 1;
    }
  }

  // Up to the closing quotes, with the one or two quotes a text may end with.
  // Unclosed, it is reported where it opens: the parser would report it at
  // the file's end, on a line of its own.
  void MultiLineText(char quote) {
    const std::size_t opening = at - 3;
    const std::string closing(3, quote);
    while (at < text.size() && !found) {
      if (text.compare(at, 3, closing) == 0) {
        while (at < text.size() && text[at] == quote) {
          ++at;
        }
        return;
      }
      if (quote == '"' && text[at] == '\\') {
        Escape();
      } else {
        ++at;
      }
    }
    if (!found) {
      found = PrescanFinding{opening, "this " + closing + " text is never closed; end it with " + closing};
    }
  }

  // The parser tests what follows a backslash, and after a backslash that
  // ends a line the first character past the blanks, for whitespace.
  void Escape() {
    std::size_t next = at + 1;
    while (next < text.size() &&
           (text[next] == ' ' || text[next] == '\t' || text[next] == '\r' || text[next] == '\n')) {
      ++next;
    }
    if (next < text.size() && !IsAscii(text[next])) {
      found = AfterBackslash(text, next);
      return;
    }
    // An escaped quote or backslash is not the text's end or a new escape.
    at = next == at + 1 && next < text.size() ? next + 1 : next;
  }

  std::string_view text;
  std::size_t begin = 0;  // past a byte order mark
  std::size_t at = 0;
  std::optional<PrescanFinding> found;
  std::string open;                       // the brackets and braces of the values open here
  bool lineStart = true;                  // only blanks so far on a line outside every value
  bool keySide = true;                    // where a key is read rather than a value
  bool valueDue = false;                  // a list waits for its first or next value
  bool bareValue = false;                 // inside a value not in quotes
  std::size_t bareStart = 0;              // where that value begins
  std::optional<std::size_t> gluedQuote;  // on this line
};

}  // namespace

std::optional<PrescanFinding> PrescanToml(std::string_view text) { return Scan(text).Run(); }

}  // namespace sim
