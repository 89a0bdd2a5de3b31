// The timeline page: what it embeds, and that nothing in a level can break
// out of the embedded data.
#include "sim/report/timeline_page.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "sim/report/json_lines.h"
#include "tests/sim/run_support.h"

namespace {

// The vault, its step carrying a text that would end the page's script.
const std::string kRelay = kVault + "data = \"</script><!-- a note -->\"\n";

std::string PageOf(const std::string& toml) {
  sim::Diagnostics diagnostics("level.toml");
  const auto level = sim::ReadLevel("level.toml", toml, sim::ScriptNames(), diagnostics);
  // A fatal assertion needs a function returning void, so this one records the failure and the
  // function then returns an empty page.
  EXPECT_TRUE(level.has_value());
  if (!level) {
    return {};
  }
  const sim::RunResult result = sim::RunLevel(*level, &ScriptModuleInit, {});
  std::ostringstream page;
  sim::WriteTimelinePage("level.toml", *level, result, page);
  return page.str();
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // Moving on by one character counts overlapping matches as well: "aa" occurs twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a `to` that contains `from` is not replaced
  // again. `from` must not be empty, or the loop would keep finding matches.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

TEST(TimelinePageTest, ThePageEmbedsTheJsonLinesAsOneArray) {
  const std::string page = PageOf(kRelay);
  // This is a second run, apart from the one inside `PageOf`; the texts can match only because
  // both runs draw the same delay.
  const sim::RunResult result = RunToml(kRelay);
  const std::vector<std::string> lines = sim::JsonLines("level.toml", result);
  std::string array = "<script type=\"application/json\" id=\"tolvane-trace\">[\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    array += Replaced(lines[i], "<", "\\u003c") + (i + 1 < lines.size() ? ",\n" : "\n");
  }
  array += "]</script>\n";
  EXPECT_EQ(1U, Count(page, array));
}

TEST(TimelinePageTest, TextsFromTheLevelCannotEndTheDataEarly) {
  const std::string page = PageOf(kRelay);
  // The level's data, the trace, the libraries and the script: four, none
  // from the level.
  EXPECT_EQ(4U, Count(page, "</script>"));
  EXPECT_EQ(0U, Count(page, "<!-- a note"));
  EXPECT_NE(std::string::npos, page.find(R"(\u003c/script>\u003c!-- a note -->)"));
}

TEST(TimelinePageTest, ThePageNamesEachObjectWithItsScripts) {
  const std::string page = PageOf(kRelay);
  EXPECT_NE(std::string::npos,
            page.find(R"({"id":2,"name":"VaultTimer","kind":"object","scripts":["TrapRandomTimer"]})"));
  // An object without scripts is still listed, with an empty array.
  EXPECT_NE(std::string::npos, page.find(R"({"id":3,"name":"VaultDoor","kind":"object","scripts":[]})"));
}

// The page folds lanes by archetype: an object's is named, and one without
// none keeps its shape.
TEST(TimelinePageTest, ThePageNamesTheArchetypeOfEachObjectThatHasOne) {
  const std::string page = PageOf(kVault + "[[object]]\nname = \"Lamp\"\narchetype = \"WallLamp\"\n");
  EXPECT_NE(std::string::npos,
            page.find(R"({"id":4,"name":"Lamp","kind":"object","scripts":[],"archetype":"WallLamp"})"));
  EXPECT_NE(std::string::npos, page.find(R"({"id":3,"name":"VaultDoor","kind":"object","scripts":[]})"));
}

TEST(TimelinePageTest, ThePageIsSelfContained) {
  const std::string page = PageOf(kRelay);
  EXPECT_EQ(0U, Count(page, "src="));
  EXPECT_EQ(0U, Count(page, "href="));
  EXPECT_EQ(0U, Count(page, "@import"));
  for (const char* load : {"fetch(", "XMLHttpRequest", "import("}) {
    EXPECT_EQ(0U, Count(page, load)) << load;
  }
  EXPECT_EQ(0U, Count(page, "/*@"));  // the template's markers are all filled
  EXPECT_EQ(0U, Count(page, "<!--@"));
  // Addresses appear only in the libraries, as the names of XML namespaces
  // and in their banners, never as something to load.
  const std::size_t libraries = page.find("<script>/* d3-dispatch, under this licence:");
  ASSERT_NE(std::string::npos, libraries);
  const std::string rest = page.substr(0, libraries) + page.substr(page.find("</script>", libraries));
  EXPECT_EQ(0U, Count(rest, "http://"));
  EXPECT_EQ(0U, Count(rest, "https://"));
}

}  // namespace
