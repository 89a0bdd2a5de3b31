/*
 * Converts between byte offsets and line and column places, and checks or clamps places against a
 * text. Characters are counted by their first bytes, and a leading byte order mark is left out
 * throughout.
 */
#include "sim/text/source_position.h"

#include <algorithm>

namespace sim {

namespace {

// The reader skips a byte order mark; it takes no column.
std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  return text.substr(0, kMark.size()) == kMark ? text.substr(kMark.size()) : text;
}

// UTF-8 continuation bytes have the form 10xxxxxx; each other byte counts as one character.
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U; }

std::int32_t CharactersIn(std::string_view text) {
  return static_cast<std::int32_t>(std::count_if(text.begin(), text.end(), StartsCharacter));
}

// The text's lines without their '\n'.
struct Lines {
  explicit Lines(std::string_view whole) : text(WithoutByteOrderMark(whole)) {
    if (!text.empty() && text.back() == '\n') {
      text.remove_suffix(1);
    }
  }

  std::int32_t Count() const { return static_cast<std::int32_t>(std::count(text.begin(), text.end(), '\n')) + 1; }

  // The length in characters of line `line`, 1 <= line <= Count().
  std::int32_t Length(std::int32_t line) const {
    std::size_t start = 0;
    for (std::int32_t at = 1; at < line; ++at) {
      start = text.find('\n', start) + 1;
    }
    // The last line has no '\n' after it, so min turns npos into the text's size.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    return CharactersIn(text.substr(start, end - start));
  }

  std::string_view text;
};

}  // namespace

SourcePos PositionOf(std::string_view text, std::size_t offset) {
  const std::string_view mark = text.substr(0, text.size() - WithoutByteOrderMark(text).size());
  const std::string_view before = text.substr(0, offset).substr(std::min(offset, mark.size()));
  const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
  return SourcePos{static_cast<std::int32_t>(std::count(before.begin(), before.end(), '\n')) + 1,
                   CharactersIn(before.substr(lineStart)) + 1};
}

bool IsInsideText(std::string_view text, SourcePos pos) {
  const Lines lines(text);
  // The line is tested before Length is called, as Length needs a line that exists.
  return pos.line >= 1 && pos.line <= lines.Count() && pos.column >= 1 && pos.column <= lines.Length(pos.line) + 1;
}

SourcePos ClampToText(std::string_view text, SourcePos pos) {
  const Lines lines(text);
  if (pos.line > lines.Count()) {
    return SourcePos{lines.Count(), lines.Length(lines.Count()) + 1};
  }
  const std::int32_t line = std::max(pos.line, 1);
  return SourcePos{line, std::clamp(pos.column, 1, lines.Length(line) + 1)};
}

}  // namespace sim
