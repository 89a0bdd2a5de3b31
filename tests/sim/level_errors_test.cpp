// Faults in a level file: each is reported at its place, naming the key, and
// the level is not run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/catalog/script_catalog.h"
#include "sim/level/level_reader.h"
#include "sim/level/toml_errors.h"
#include "sim/text/toml_prescan.h"
#include "tests/sim/broken_levels.h"

namespace {

using sim_test::BrokenLevel;

// Feeds faulty level texts to the reader and compares the diagnostics it collects with exact
// expected lines. The parameterised cases hold one fault each: ReadLevel gets the text, must
// return no level and must leave a single diagnostic, which Format turns into the line compared.
// The plain tests below cover what that shape cannot: the fallback in ParseLevelToml, texts that
// PrescanToml must let through, files with several faults, the limit on name suggestions and a
// file that cannot be opened. Each test makes its own Diagnostics, so no findings carry over from
// one to the next.
class LevelErrorTest : public ::testing::TestWithParam<BrokenLevel> {};

// Runs once for each BrokenLevel of the instantiations below. The missing level, the count of one
// and the full line are checked together, so a fault that is reported but still yields a level
// fails here, as does one that sets off a second message.
TEST_P(LevelErrorTest, IsReportedAtItsPlaceAndTheLevelIsNotRun) {
  sim::Diagnostics diagnostics("broken.toml");
  const auto level = sim::ReadLevel("broken.toml", GetParam().toml, sim::ScriptNames(), diagnostics);
  EXPECT_FALSE(level.has_value());
  // Stops the test here when the count is off, since front() on an empty list would be undefined.
  // The exact count also means a case must hold one fault only: a text with two would fail even if
  // both messages were right.
  ASSERT_EQ(1U, diagnostics.All().size());
  // Compares the whole formatted line, so file, line, column, severity and wording are all fixed.
  // For "seed = 1." the digit stands in column 8 and the dot in column 9, and the expected 1:10 is
  // the line's end, where the missing digit should have been.
  EXPECT_EQ(GetParam().diagnostic, sim::Format(diagnostics.All().front()));
}

// The cases of kBrokenLevels go through the same test body as the three lists written out below.
// The first argument becomes part of the test's name and must differ between instantiations of one
// fixture, so a further list needs a new prefix but no new test.
INSTANTIATE_TEST_SUITE_P(Faults, LevelErrorTest, ::testing::ValuesIn(sim_test::kBrokenLevels));

// Each message says in a designer's words what is wrong, at the line of its
// cause, and what to write, itself valid TOML; the library's own words may
// follow, never stand alone.
INSTANTIATE_TEST_SUITE_P(
    InADesignersWords, LevelErrorTest,
    ::testing::Values(
        BrokenLevel{"multi-line note never closed",
                    "[[object]]\nname = \"Timer\"\nnote = \"\"\"min_time=5\n\n[[object]]\nname = \"Door\"\n",
                    "broken.toml:3:8: error: this \"\"\" text is never closed; end it with \"\"\""},
        BrokenLevel{"multi-line literal note never closed", "[[object]]\nname = \"Timer\"\nnote = '''min_time=5\n",
                    "broken.toml:3:8: error: this ''' text is never closed; end it with '''"},
        BrokenLevel{"header over a value of that name", "seed = 1\n[seed.first]\nLocked = true\n",
                    "broken.toml:2:1: error: this table header is not written as [[seed.first]]; tables of a level "
                    "are headed [[name]], two brackets on each side"},
        BrokenLevel{"header with blanks alone", "[ ]\n",
                    "broken.toml:1:3: error: a table header needs a name, e.g. [[object]] or [[step]]"},
        BrokenLevel{"key of two words", "[[object]]\nname = \"Lever\"\nfire delay = 5\n",
                    "broken.toml:3:6: error: \"fire delay\" is not one key; a key is one word of letters, digits, _ "
                    "and -: write fire_delay = 5"},
        BrokenLevel{"key with a colon before another", "fire: delay = 5\n",
                    "broken.toml:1:5: error: \"fire: delay\" is not one key; a key is one word of letters, digits, _ "
                    "and -: write fire_delay = 5"},
        BrokenLevel{"level key after the last table",
                    "[[object]]\nname = \"Lever\"\n[[expect]]\nmessage = \"TurnOn\"\nto = \"Lever\"\nuntil = \"10s\"\n",
                    "broken.toml:6:1: error: \"until\" is a key of the level, but written below [[expect]] it "
                    "belongs to that table; move it above the first [[...]]"},
        BrokenLevel{"number cut short", "seed = 1.\n",
                    "broken.toml:1:10: error: this number cannot be read (expected decimal digit, saw '\\n'); write "
                    "whole numbers as 5 or -5 and others as 1.5, or put a text in quotes"},
        BrokenLevel{"a boolean in capitals", "[[object]]\nname = \"Lever\"\nlocked = TRUE\n",
                    "broken.toml:3:10: error: this is not true or false (expected 'true', saw 'T'); write true or "
                    "false in small letters, or put a text in quotes"}));

// A character beyond ASCII outside the texts is never handed to the TOML
// library, some of whose handling of it is undefined; columns count
// characters, as the library's do.
INSTANTIATE_TEST_SUITE_P(
    NonAscii, LevelErrorTest,
    ::testing::Values(
        BrokenLevel{"accented key", "\xC3\xA9 = 1\n",
                    "broken.toml:1:1: error: the character \"\xC3\xA9\" (U+00E9) is outside every text in quotes; "
                    "keys, numbers and true or false are plain ASCII: remove it, or put it inside a text in quotes"},
        BrokenLevel{"letter after a text", "[[object]]\nname = \"L\xC3\xA9ver\"\xC3\xA9\n",
                    "broken.toml:2:15: error: the character \"\xC3\xA9\" (U+00E9) is outside every text in quotes; "
                    "keys, numbers and true or false are plain ASCII: remove it, or put it inside a text in quotes"},
        BrokenLevel{"two bytes alone", "\xC2\xB4",
                    "broken.toml:1:1: error: the character \"\xC2\xB4\" (U+00B4) is outside every text in quotes; "
                    "keys, numbers and true or false are plain ASCII: remove it, or put it inside a text in quotes"},
        BrokenLevel{"typographic quotes", "[[object]]\nname = \xE2\x80\x9CLever\xE2\x80\x9D\n",
                    "broken.toml:2:8: error: the character \"\xE2\x80\x9C\" (U+201C) is outside every text in "
                    "quotes; write texts between straight quotes, \"...\""},
        BrokenLevel{"byte that is not UTF-8", "seed = 1\xFF\n",
                    "broken.toml:1:9: error: the byte 0xFF, which is not UTF-8 text, is outside every text in quotes; "
                    "keys, numbers and true or false are plain ASCII: remove it, or put it inside a text in quotes"},
        BrokenLevel{"escape of a letter in a multi-line text", "note = \"\"\"a\\\xC3\xA9\"\"\"\n",
                    "broken.toml:1:13: error: the character \"\xC3\xA9\" (U+00E9) follows a backslash in a "
                    "\"\"\" text, where it cannot be read safely; write it as the escape \\u00E9 instead"},
        BrokenLevel{"letter after a line-ending backslash",
                    "note = \"\"\"a \\  \n  \xC2\xA1"
                    "b\"\"\"\n",
                    "broken.toml:2:3: error: the character \"\xC2\xA1\" (U+00A1) follows a backslash in a "
                    "\"\"\" text, where it cannot be read safely; write it as the escape \\u00A1 instead"}));

// Shapes the TOML library asserts on, or misreads into code it assumes
// unreachable, are refused before it reads them, with what to write.
INSTANTIATE_TEST_SUITE_P(
    ShapesTheLibraryCannotRead, LevelErrorTest,
    ::testing::Values(
        BrokenLevel{"header name after a dot", "[[object]]\nname = \"Lever\"\n  [[.object]]\nname = \"Door\"\n",
                    "broken.toml:3:3: error: a table header needs a name: write [[object]]"},
        BrokenLevel{"header name after a byte order mark", "\xEF\xBB\xBF[[.object]]\n",
                    "broken.toml:1:1: error: a table header needs a name: write [[object]]"},
        BrokenLevel{"header name after a lone carriage return", "[\robject]]\n",
                    "broken.toml:1:1: error: a table header needs a name: write [[object]]"},
        BrokenLevel{"header name not a key", "[!]\n",
                    "broken.toml:1:1: error: a table header needs a name, e.g. [[object]] or [[step]]"},
        BrokenLevel{"header that the file ends in", "seed = 1\n[[",
                    "broken.toml:2:1: error: a table header needs a name, e.g. [[object]] or [[step]]"},
        BrokenLevel{"list closed by a brace", "[[object]]\nname = \"Lever\"\nscripts = [ }\n",
                    "broken.toml:3:13: error: a list written with [ is closed here with }; end it with ] instead"},
        BrokenLevel{"list closed by a brace after a comma", "metaproperties = [\"A\", # the rest\n  }\n",
                    "broken.toml:2:3: error: a list written with [ is closed here with }; end it with ] instead"},
        BrokenLevel{"list in a table closed by a brace", "quest = { a = [ } ] }\n",
                    "broken.toml:1:17: error: a list written with [ is closed here with }; end it with ] instead"},
        BrokenLevel{"quote glued to a number", "[[object]]\nname = 2\"T\xC3\xBCre\"\n",
                    "broken.toml:2:9: error: this quote follows the value before it with no space, so it starts no "
                    "text; write the text alone after '=', e.g. name = \"...\""},
        BrokenLevel{"literal quote glued to a number", "seed = 0'\xC3\xA9'\n",
                    "broken.toml:1:9: error: this quote follows the value before it with no space, so it starts no "
                    "text; write the text alone after '=', e.g. name = \"...\""},
        BrokenLevel{"quote glued to a number in a list", "metaproperties = [0\"\xC3\xA9\"]\n",
                    "broken.toml:1:20: error: this quote follows the value before it with no space, so it starts "
                    "no text; write the text alone after '=', e.g. name = \"...\""},
        BrokenLevel{"quote after an equals sign inside a number", "seed = 500;max=\"st\xC5\x88\"\n",
                    "broken.toml:1:16: error: this quote follows the value before it with no space, so it starts "
                    "no text; write the text alone after '=', e.g. name = \"...\""},
        BrokenLevel{"date without its time after the T", "seed = 1987-07-05Tx5:45:56Z\n",
                    "broken.toml:1:18: error: the time after this date's T is not there; write a date and time as "
                    "1987-07-05T17:45:00, and the times of a level as texts in quotes, e.g. \"1.5s\""},
        BrokenLevel{"date and an hour of one digit", "seed = 1987-07-05 1\n",
                    "broken.toml:1:18: error: a date and time is written 1987-07-05 17:45:00, two digits to its hour; "
                    "the times of a level are texts in quotes, e.g. \"1.5s\""},
        BrokenLevel{"date of other characters and an hour of one digit", "seed = 19_87-07-@5 1\n",
                    "broken.toml:1:19: error: a date and time is written 1987-07-05 17:45:00, two digits to its hour; "
                    "the times of a level are texts in quotes, e.g. \"1.5s\""},
        BrokenLevel{"date and an hour of one digit in a list", "metaproperties = [1987-07-05 1,2]\n",
                    "broken.toml:1:29: error: a date and time is written 1987-07-05 17:45:00, two digits to its hour; "
                    "the times of a level are texts in quotes, e.g. \"1.5s\""},
        BrokenLevel{"quote glued to a number's dot", "seed = 1.\"\xC3\xA9\"\n",
                    "broken.toml:1:10: error: this quote follows the value before it with no space, so it starts "
                    "no text; write the text alone after '=', e.g. name = \"...\""}));

// The shapes the reader does not know yet still end in an error at their
// line, never in the library's undefined behaviour.
TEST(LevelReaderTest, AnAssumptionTheTomlLibraryBreaksIsAnErrorAtItsLine) {
  sim::Diagnostics diagnostics("broken.toml");
  EXPECT_FALSE(sim::ParseLevelToml("broken.toml", "seed = 1\n\n[[.object]]\nname = \"Lever\"\n", diagnostics));
  ASSERT_EQ(1U, diagnostics.All().size());
  const std::string line = sim::Format(diagnostics.All().front());
  // A find result of 0 means the line begins with this text. Only the beginning is fixed, because
  // the TOML library's own words may follow it and are not for this test to pin down.
  EXPECT_EQ(0U, line.find("broken.toml:3:1: error: this line cannot be read as TOML; check its brackets, commas and "
                          "quotes"))
      << line;
}

// Valid TOML of the same look passes the scan.
TEST(LevelReaderTest, TheScanPassesValidKeysListsAndHeaders) {
  // Each text stands close to one that is refused above. A list may be empty, end in a comma or
  // hold a comment before its bracket; 1."é" is a valid dotted key although the same characters
  // after an equals sign are a fault; a quote right after a comma or a byte order mark does start
  // a text. A stricter scan that catches more faults must still leave these alone.
  for (const char* toml : {"a = [ ]\nb = [1, ]\nc = [\n  # none\n]\n", "q = {\"a\".\"\xC3\xA9\" = 1, b = [[], {}]}\n",
                           "1.\"\xC3\xA9\" = 1\n", "[ \"object\" ]\n[[ 'object' ]]\n[a.\"\xC3\xA9\"]\n",
                           "\xEF\xBB\xBF\"\xC3\xA9\" = 1\n", "a = [\"x\",'\xC3\xA9']\n"}) {
    const auto finding = sim::PrescanToml(toml);
    // The streamed part is evaluated only when the expectation fails, that is, when there is a
    // finding, so finding->text is not read from an empty result.
    EXPECT_FALSE(finding) << toml << ": " << finding->text;
  }
}

// The counterpart of the NonAscii cases: the same kind of characters in places where they are
// allowed, checked down to the bytes that arrive in the level.
TEST(LevelReaderTest, ReadsCharactersBeyondAsciiInTextsAndComments) {
  sim::Diagnostics diagnostics("caf\xC3\xA9.toml");
  // The comment on the first line holds an apostrophe and typographic quotes, which must not open
  // a text or count as a fault. In the note, the backslash that ends its line is followed by
  // blanks and a comma, and the later one escapes a quote, so neither has a non-ASCII character as
  // the next thing it applies to, which would be refused. In the two names in single quotes a
  // backslash is an ordinary character and may stand before é.
  const auto level = sim::ReadLevel("caf\xC3\xA9.toml",
                                    "\xEF\xBB\xBF# the caf\xC3\xA9's \xE2\x80\x9Cvault\xE2\x80\x9D\n"
                                    "[[object]]\nname = \"Caf\xC3\xA9\" # \xC3\xA9\n"
                                    "note = \"\"\"min_time=5\\\n  ,max_time=9 \xC3\xA9\\\"\xC3\xA9\"\"\"\n"
                                    "[[object]]\nname = '''\xC2\xA1Hola\\\xC3\xA9'''\n"
                                    "[[object]]\nname = '\\\xC3\xA9'\n",
                                    sim::ScriptNames(), diagnostics);
  // The message checks for an empty list before it calls front(), as a level could be missing
  // without any diagnostic. Both this check and the next must stop the test, because the lines
  // after them read the level and index its objects.
  ASSERT_TRUE(level.has_value()) << (diagnostics.All().empty() ? "" : sim::Format(diagnostics.All().front()));
  ASSERT_EQ(3U, level->objects.size());
  EXPECT_EQ("Caf\xC3\xA9", level->objects[0].name.value);
  // The line-ending backslash removes the line break and the two blanks after it, so "min_time=5"
  // and ",max_time=9" join with nothing between them. The escaped quote comes out as a plain one
  // between the two é.
  EXPECT_EQ("min_time=5,max_time=9 \xC3\xA9\"\xC3\xA9", level->objects[0].note->value);
  // Here the backslash before é stays in the value, since a text in single quotes knows no
  // escapes.
  EXPECT_EQ("\xC2\xA1Hola\\\xC3\xA9", level->objects[1].name.value);
  EXPECT_EQ("\\\xC3\xA9", level->objects[2].name.value);
}

// A designer's own word for a key is answered with the key, at its column.
TEST(LevelReaderTest, AnUnknownKeyGetsTheKeyItStandsFor) {
  sim::Diagnostics diagnostics("broken.toml");
  // The result is not looked at, as only the messages matter here. The two blanks before dest are
  // there to move its column to 3, which shows that the column is that of the key and not of the
  // line.
  sim::ReadLevel("broken.toml",
                 "[[object]]\nname = \"A\"\n[[object]]\nname = \"B\"\n"
                 "[[link]]\nflavor = \"ControlDevice\"\nsource = \"A\"\n  dest = \"B\"\n",
                 sim::ScriptNames(), diagnostics);
  std::vector<std::string> lines;
  for (const sim::Diagnostic& diagnostic : diagnostics.All()) {
    lines.push_back(sim::Format(diagnostic));
  }
  EXPECT_EQ((std::vector<std::string>{
                "broken.toml:8:3: error: unknown key \"dest\" in [[link]]; did you mean \"to\"?",
                "broken.toml:7:1: error: unknown key \"source\" in [[link]]; did you mean \"from\"?",
                "broken.toml:5:1: error: [[link]] needs a \"from\"",
                "broken.toml:5:1: error: [[link]] needs a \"to\"",
            }),
            lines);
}

// The two faults lie in different places, an unknown key of the level and a number where locked
// takes true or false, so the reader has to go on past the first one to reach the second.
TEST(LevelReaderTest, ReportsEveryFaultOfAFileNotOnlyTheFirst) {
  sim::Diagnostics diagnostics("broken.toml");
  const auto level = sim::ReadLevel("broken.toml", "sed = 7\n[[object]]\nname = \"Chest\"\nlocked = 1\n",
                                    sim::ScriptNames(), diagnostics);
  EXPECT_FALSE(level.has_value());
  EXPECT_EQ(2U, diagnostics.All().size());
}

// Each misspelt name is searched for among all the level's names, so only
// the first fifty different ones are; one written again keeps its suggestion.
TEST(LevelReaderTest, SuggestsNamesForTheFirstFiftyMisspellings) {
  std::string toml;
  // Sixty objects, Lever100 to Lever159, give each misspelling below a close match. A suggestion
  // that is missing can then only come from the limit, not from want of a candidate.
  for (int i = 100; i < 160; ++i) {
    toml += "[[object]]\nname = \"Lever" + std::to_string(i) + "\"\n";
  }
  // Holds 53 numbers: 100 to 151, which are 52 different ones, and 100 once more at the end. That
  // passes the limit of fifty by two and then repeats a name that was searched for before the
  // limit was reached.
  for (const int i : {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117,
                      118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135,
                      136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 100}) {
    toml += "[[link]]\nflavor = \"ControlDevice\"\nfrom = \"Lever100\"\nto = \"Levr" + std::to_string(i) + "\"\n";
  }
  sim::Diagnostics diagnostics("many.toml");
  EXPECT_FALSE(sim::ReadLevel("many.toml", toml, sim::ScriptNames(), diagnostics).has_value());
  ASSERT_EQ(53U, diagnostics.All().size());
  for (std::size_t at = 0; at < diagnostics.All().size(); ++at) {
    // The messages come in the order of the links, so position 0 belongs to Levr100 and position
    // 51 to Levr151, while position 52 is the repeated Levr100.
    const std::string name = at < 52 ? std::to_string(100 + at) : "100";
    // Positions 0 to 49 suggest the matching Lever name. Positions 50 and 51, Levr150 and Levr151,
    // advise adding an object instead, although Lever150 and Lever151 exist. Position 52 has its
    // suggestion again, so a repeated name does not use up the limit.
    EXPECT_EQ("\"to\" names no object \"Levr" + name + "\"" +
                  (at < 50 || at == 52 ? "; did you mean \"Lever" + name + "\"?"
                                       : "; add [[object]] name = \"Levr" + name + "\""),
              diagnostics.All()[at].text);
  }
}

// A file that does not exist has no line to point at.
TEST(LevelReaderTest, AnUnreadableFileIsAnErrorOfTheFileAlone) {
  // The name given here differs from the path that is read, and the expected line begins with this
  // one, so the prefix of a message comes from the Diagnostics object and not from the path.
  sim::Diagnostics diagnostics("missing.toml");
  EXPECT_FALSE(sim::ReadLevelFile("no/such/level.toml", sim::ScriptNames(), diagnostics).has_value());
  ASSERT_EQ(1U, diagnostics.All().size());
  EXPECT_EQ("missing.toml: error: cannot read the level file; check its name and that it exists",
            sim::Format(diagnostics.All().front()));
}

}  // namespace
