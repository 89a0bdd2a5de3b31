#include "sim/text/non_ascii_scan.h"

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

NonAsciiFinding Outside(std::string_view text, std::size_t offset) {
  std::string advice = IsTypographicQuote(text, offset)
                           ? "; write texts between straight quotes, \"...\""
                           : "; keys, numbers and true or false are plain ASCII: remove it, or put it inside a "
                             "text in quotes";
  return NonAsciiFinding{offset, Describe(text, offset) + " is outside every text in quotes" + advice};
}

NonAsciiFinding AfterBackslash(std::string_view text, std::size_t offset) {
  std::string advice = "; remove the backslash or write the character otherwise";
  if (const auto point = CodePointAt(text, offset)) {
    char escape[16];
    std::snprintf(escape, sizeof escape, *point < 0x10000U ? "\\u%04X" : "\\U%08X", static_cast<unsigned>(*point));
    advice = "; write it as the escape " + std::string(escape) + " instead";
  }
  return NonAsciiFinding{offset, Describe(text, offset) +
                                     " follows a backslash in a \"\"\" text, where it cannot be read safely" + advice};
}

class Scan {
public:
  explicit Scan(std::string_view text) : text(text) {}

  std::optional<NonAsciiFinding> Run() {
    at = text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0 ? kByteOrderMark.size() : 0;
    while (at < text.size() && !found) {
      const char byte = text[at];
      if (byte == '#') {
        SkipTo('\n');
      } else if (text.compare(at, 3, R"(""")") == 0) {
        at += 3;
        MultiLineText('"');
      } else if (text.compare(at, 3, "'''") == 0) {
        at += 3;
        MultiLineText('\'');
      } else if (byte == '"' || byte == '\'') {
        ++at;
        OneLineText(byte);
      } else if (!IsAscii(byte)) {
        found = Outside(text, at);
      } else {
        ++at;
      }
    }
    return found;
  }

private:
  void SkipTo(char end) {
    const std::size_t next = text.find(end, at);
    at = next == std::string_view::npos ? text.size() : next;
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
  void MultiLineText(char quote) {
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
  std::size_t at = 0;
  std::optional<NonAsciiFinding> found;
};

}  // namespace

std::optional<NonAsciiFinding> FindMisplacedNonAscii(std::string_view text) { return Scan(text).Run(); }

}  // namespace sim
