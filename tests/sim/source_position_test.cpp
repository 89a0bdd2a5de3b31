// Places in a level file's text, counted as the TOML reader counts them.
#include "sim/text/source_position.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Positions are {line, column}, both from 1. Where `inside` is true, `clamped` repeats `pos`:
// clamping must leave a valid place alone.
struct PlaceCase {
  const char* what;
  std::string text;
  sim::SourcePos pos;
  bool inside;
  sim::SourcePos clamped;
};

// GoogleTest finds this through the argument's namespace and names a failing case by it.
std::ostream& operator<<(std::ostream& out, const PlaceCase& c) { return out << c.what; }

class SourcePositionTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SourcePositionTest, IsInsideOrClampedToTheText) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(c.inside, sim::IsInsideText(c.text, c.pos));
  const sim::SourcePos clamped = sim::ClampToText(c.text, c.pos);
  EXPECT_EQ(c.clamped.line, clamped.line);
  EXPECT_EQ(c.clamped.column, clamped.column);
  EXPECT_TRUE(sim::IsInsideText(c.text, clamped));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SourcePositionTest,
    ::testing::Values(PlaceCase{"one past a line's end", "a = [\n", {1, 6}, true, {1, 6}},
                      PlaceCase{"two past it", "a = [\n", {1, 7}, false, {1, 6}},
                      PlaceCase{"the line after a final line end", "a = [\n", {2, 1}, false, {1, 6}},
                      PlaceCase{"a last line without a line end", "a\nbc", {2, 3}, true, {2, 3}},
                      PlaceCase{"the empty text", "", {1, 1}, true, {1, 1}},
                      PlaceCase{"line 0", "ab\n", {0, 0}, false, {1, 1}},
                      PlaceCase{"a two-byte letter is one column", "\xC3\xA9\n", {1, 3}, false, {1, 2}},
                      PlaceCase{"a byte order mark takes none",
                                "\xEF\xBB\xBF"
                                "ab\n",
                                {1, 3},
                                true,
                                {1, 3}},
                      PlaceCase{"an empty line between", "a\n\nb\n", {2, 2}, false, {2, 1}}));

TEST(SourcePositionTest, PositionOfCountsCharactersFromTheLineStart) {
  // The literal is split because "\xBFa" would read the a as another hex digit. Byte offsets: the
  // mark takes 0 to 2, a is 3, the line end 4, the two-byte letter 5 and 6, x 7, the three-byte
  // quote 8 to 10.
  const std::string text =
      "\xEF\xBB\xBF"
      "a\n\xC3\xA9x\xE2\x80\x9C";
  EXPECT_EQ(1, sim::PositionOf(text, 3).line);
  EXPECT_EQ(1, sim::PositionOf(text, 3).column);
  EXPECT_EQ(2, sim::PositionOf(text, 7).line);
  EXPECT_EQ(2, sim::PositionOf(text, 7).column);
  EXPECT_EQ(3, sim::PositionOf(text, 8).column);
  // The offset just past the text, 11, is allowed and gives the column after the third character.
  EXPECT_EQ(4, sim::PositionOf(text, text.size()).column);
}

}  // namespace
