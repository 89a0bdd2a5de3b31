// `tolvane-sim scripts`: what it says of the scripts where a designer is
// most easily misled, each under its script's heading.
#include "sim/catalog/scripts_listing.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The part of the listing from the script's heading to the next one.
std::string SectionOf(const std::string& listing, const std::string& script) {
  // The newlines on both sides let the name match only as a whole line, so a mention inside
  // another script's text is not taken for the heading. A heading on the listing's very first line
  // would not be found.
  const std::size_t begin = listing.find("\n" + script + "\n");
  if (begin == std::string::npos) {
    // An empty section contains none of the expected texts, so a missing heading fails that
    // script's cases below.
    return {};
  }
  // The first blank line ends the section, so one inside it would cut it short. In
  // "x\n\nA\nb\n\nC\n", A's section begins at 2, the blank line is found at 6, and the 4
  // characters "\nA\nb" are returned. With no blank line left, the length runs past the end and
  // substr stops there.
  return listing.substr(begin, listing.find("\n\n", begin + 1) - begin);
}

TEST(ScriptsListing, SaysWhatEachScriptDoesWhereItIsEasilyMisread) {
  std::ostringstream out;
  sim::PrintScripts(out);
  const std::string listing = out.str();
  // Searched in the whole listing rather than one section; its line breaks must match too.
  EXPECT_NE(std::string::npos, listing.find("Several scripts on one object each receive every message, in the order "
                                            "of the list, and share its links\nand note; a script listed twice is "
                                            "attached once.\n"));
  // Wrapping one of these texts differently in the listing fails its case. The \\n in the first is
  // a backslash and an n, not a line break.
  const struct {
    const char* script;
    const char* text;
  } cases[] = {
      {"TrapRandomness", "every trigger prints the debug line \"TrapRandomness #ID: Exception caught: \\nvector\""},
      {"TrapRandomTimer", "the unlock then draws a fresh delay, stopping one still running"},
      {"TrapRandomTimer",
       "it fires once the delivery that set it is over, never inside it; a negative one is passed "
       "on as written (the simulator fires it as 0)"},
      {"TrapRelayRepeat",
       "0 or less is passed on as written, and the engine repeats the timer as often as it does "
       "(the simulator once every ms)"},
      {"UnlinkOnContained", "an object in the player's inventory from the start was never taken"},
      {"TrapDisarmPlayer",
       "archetype -1953: items descending from it are taken: declare [[archetype]] with this id, "
       "and give the item it or an archetype whose parent leads to it"},
      {"TolvaneObjective",
       "set to 1 at the first roll, also when it succeeds (on \"TurnOn\", after that roll has "
       "relayed)"},
      {"TolvaneObjective", "never reset, not by a successful roll nor by a later start"},
      {"BloodSword", "a swing of 120 ms or more after using it from the inventory ends in a flash"},
      {"BloodSword", "A weapon in the player's inventory from the start was never taken"},
      {"BloodSword", "nonzero: never flash; the \"used\" mark, which only a flash clears, then stays"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(std::string::npos, SectionOf(listing, c.script).find(c.text)) << c.script << ": " << c.text;
  }
}

}  // namespace
