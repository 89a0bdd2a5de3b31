// Lines and columns in a level file's text, counted as the TOML reader counts
// them: lines from 1, each ended by '\n'; columns from 1, one per character
// (a UTF-8 sequence is one character).
#pragma once

#include <cstddef>
#include <string_view>

#include "sim/text/located.h"

namespace sim {

// The place of the byte at `offset` (the text's size for its end).
SourcePos PositionOf(std::string_view text, std::size_t offset);

// Whether the place lies inside the text: on one of its lines, at most one
// column past the line's last character. A final '\n' ends the last line
// rather than starting another; an empty text has one empty line.
bool IsInsideText(std::string_view text, SourcePos pos);

// The nearest place inside the text: a line past the end becomes the end of
// the last line, a column past a line's end the column just after it.
SourcePos ClampToText(std::string_view text, SourcePos pos);

}  // namespace sim
