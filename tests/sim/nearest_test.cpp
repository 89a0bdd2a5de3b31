// "Did you mean": the nearest candidate by edit distance, letter case aside,
// within a third of the longer text.
#include "sim/text/nearest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two tables drive these tests: one gives a typed text, its candidates and the one sim::Nearest
// must pick, the other gives two texts and whether sim::OneEditApart must find them one slip
// apart. GoogleTest makes a test of each row and prints it with the operator<< next to its struct,
// found because both are in the same namespace. An empty `nearest` means that no candidate is
// close enough.
struct NearestCase {
  const char* what;
  const char* text;
  std::vector<std::string> candidates;
  const char* nearest;
};

std::ostream& operator<<(std::ostream& out, const NearestCase& c) { return out << c.what; }

class NearestTest : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestTest, FindsTheNearestCloseCandidate) {
  EXPECT_EQ(GetParam().nearest, sim::Nearest(GetParam().text, GetParam().candidates));
}

// The limit is a third of the longer text, but at least one edit. "TrapRandomTmr" lacks 2 of the
// 15 letters of "TrapRandomTimer", within the 5 allowed; "TrapTimer" lacks 6, so nothing is
// offered. A third of "ab" is less than one edit, yet "xb" is found.
INSTANTIATE_TEST_SUITE_P(
    Cases, NearestTest,
    ::testing::Values(
        NearestCase{"one letter swapped", "scritps", {"name", "scripts", "note"}, "scripts"},
        NearestCase{"the nearest, not the first close one", "VaultDor", {"VaultDoors", "VaultDoor"}, "VaultDoor"},
        NearestCase{"ties go to the first", "Lamp3", {"Lamp1", "Lamp2"}, "Lamp1"},
        NearestCase{"letter case alone is nearest", "lamp", {"Lamb", "Camp", "LAMP"}, "LAMP"},
        NearestCase{"a third of the longer text may differ", "TrapRandomTmr", {"TrapRandomTimer"}, "TrapRandomTimer"},
        NearestCase{"more may not", "TrapTimer", {"TrapRandomTimer"}, ""},
        NearestCase{"one letter always may", "ab", {"xb"}, "xb"},
        NearestCase{"lengths too far apart", "Door", {"DoorOfTheVault"}, ""},
        NearestCase{"an empty text", "", {"a", "ab"}, "a"}, NearestCase{"no candidates", "seed", {}, ""}));

struct OneEditCase {
  const char* a;
  const char* b;
  bool apart;
};

std::ostream& operator<<(std::ostream& out, const OneEditCase& c) { return out << c.a << " / " << c.b; }

class OneEditTest : public ::testing::TestWithParam<OneEditCase> {};

// Both ways round, as a slip may be on either side.
TEST_P(OneEditTest, TellsOneSlipOfThePen) {
  EXPECT_EQ(GetParam().apart, sim::OneEditApart(GetParam().a, GetParam().b));
  EXPECT_EQ(GetParam().apart, sim::OneEditApart(GetParam().b, GetParam().a));
}

// Two neighbours swapped count as one slip, so "gpa" passes, while "badc" takes two swaps and
// "pag" swaps letters that are not neighbours. Equal texts are no edit apart, hence false for the
// two empty ones.
INSTANTIATE_TEST_SUITE_P(Cases, OneEditTest,
                         ::testing::Values(OneEditCase{"gap", "gpa", true}, OneEditCase{"gap", "gab", true},
                                           OneEditCase{"gap", "gaps", true}, OneEditCase{"gap", "ap", true},
                                           OneEditCase{"tolls", "TOLLs", false}, OneEditCase{"gap", "pag", false},
                                           OneEditCase{"gap", "gapes", false}, OneEditCase{"abcd", "badc", false},
                                           OneEditCase{"", "a", true}, OneEditCase{"", "", false}));

}  // namespace
