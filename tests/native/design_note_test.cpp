// Reading integer parameters from a design note.
#include "support/design_note.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "framework/no_interface.h"
#include "tests/native/engine_fixture.h"

namespace {

struct NoteCase {
  const char* note;
  const char* key;
  std::int32_t expected;
};

std::ostream& operator<<(std::ostream& out, const NoteCase& c) {
  return out << "note \"" << c.note << "\" key \"" << c.key << "\"";
}

class DesignNoteTest : public EngineTest {};

class ParseParamIntTest : public EngineTest, public ::testing::WithParamInterface<NoteCase> {};

// Without '$' values the quest service is never asked for, so these run with
// it withdrawn: asking would fail the case.
TEST_P(ParseParamIntTest, ReadsTheFirstEntryWhoseNameBeginsTheKey) {
  engine.Withdraw<IQuestSrv>();
  const NoteCase& c = GetParam();
  EXPECT_EQ(c.expected, ParseParamInt(c.note, c.key));
}

INSTANTIATE_TEST_SUITE_P(
    Notes, ParseParamIntTest,
    ::testing::Values(NoteCase{"min_time=500;max_time=2000", "min_time", 500},
                      NoteCase{"min_time=500;max_time=2000", "max_time", 2000},
                      NoteCase{"min_time=500;max_time=2000", "MIN_TIME", 500},
                      NoteCase{"min_time =500", "min_time", 0},      // the space belongs to the name
                      NoteCase{"min_time= 500", "min_time", 500},    // white space after '=' is skipped
                      NoteCase{" \t\r\nmin_time=4", "min_time", 4},  // and before the name
                      NoteCase{"m=7;min_time=3", "min_time", 7},     // a shorter name that begins the key
                      NoteCase{"delay=5", "delay_max", 5}, NoteCase{"delay=5", "del", 0},
                      NoteCase{"=9;a=1", "a", 9},  // an empty name answers every key
                      NoteCase{"a=1;;;b=2;", "b", 2}, NoteCase{"noflash", "noflash", 0}, NoteCase{"x='250'", "x", 250},
                      NoteCase{"x=\"-3\"", "x", -3}, NoteCase{"x=+8", "x", 8}, NoteCase{"x=abc", "x", 0},
                      NoteCase{"x=12abc;y=1", "x", 12}, NoteCase{"x= 0x10", "x", 0}, NoteCase{"x=010", "x", 10},
                      NoteCase{"x=99999999999", "x", 2147483647}, NoteCase{"x=-99999999999", "x", -2147483647 - 1},
                      NoteCase{"x=-2147483648", "x", -2147483647 - 1}, NoteCase{"x='$count'", "x", 0},
                      NoteCase{"x=$", "x", 0}, NoteCase{"x=$;count=3", "x", 0}, NoteCase{"", "x", 0},
                      NoteCase{";;;", "x", 0}, NoteCase{"y=1", "x", 0}));

TEST_F(DesignNoteTest, QuestVariablesAreReadOnlyWhenPresent) {
  engine.SetQuestVar("door_count", 4);
  EXPECT_EQ(4, ParseParamInt("n=$door_count", "n"));
  EXPECT_EQ(4, ParseParamInt("n= $door_count)+1", "n"));  // only the name's own characters count
  EXPECT_EQ(0, ParseParamInt("n=$window_count", "n"));
  engine.SetQuestVar("window_count", 0);
  EXPECT_EQ(0, ParseParamInt("n=$window_count", "n"));
}

TEST_F(DesignNoteTest, NullNoteOrKeyGivesZero) {
  EXPECT_EQ(0, ParseParamInt(nullptr, "x"));
  EXPECT_EQ(0, ParseParamInt("x=1", nullptr));
}

TEST_F(DesignNoteTest, MissingQuestServiceFailsOnlyForAQuestValue) {
  engine.Withdraw<IQuestSrv>();
  EXPECT_EQ(3, ParseParamInt("a=$q;b=3", "b"));
  EXPECT_THROW(ParseParamInt("a=$q;b=3", "a"), no_interface);
}

TEST_F(DesignNoteTest, GetParamIntFreesTheNoteOnceAlsoWhenItFails) {
  const ObjectId object = engine.CreateObject();
  EXPECT_EQ(0, GetParamInt(object, "breakable"));  // no note at all
  engine.SetDesignNote(object, "breakable=1;count=$missing");
  EXPECT_EQ(1, GetParamInt(object, "breakable"));
  engine.Withdraw<IQuestSrv>();
  EXPECT_THROW(GetParamInt(object, "count"), no_interface);
  // The fixture checks that no block is left and none was freed twice.
}

TEST_F(DesignNoteTest, GetDesignNoteHandsTheTextToTheCaller) {
  const ObjectId object = engine.CreateObject();
  EXPECT_EQ(nullptr, GetDesignNote(object));
  engine.SetDesignNote(object, "repeat=3");
  char* note = GetDesignNote(object);
  ASSERT_NE(nullptr, note);
  EXPECT_STREQ("repeat=3", note);
  EXPECT_TRUE(engine.Allocator().Owns(note));
  engine.Allocator().Free(note);
}

// Only a text is a note. A vector's block, which the engine hands out like a
// text's, goes back at once; every reader then sees no note.
TEST_F(DesignNoteTest, ANoteThatIsNoTextReadsAsNoNote) {
  const ObjectId object = engine.CreateObject();
  const memory_engine::Value notes[] = {memory_engine::Vector3{1, 2, 3}, 7, 2.5F, {}};
  for (const auto& note : notes) {
    SCOPED_TRACE(note.index());
    engine.SetProperty(object, "DesignNote", note);

    EXPECT_EQ(nullptr, GetDesignNote(object));
    EXPECT_EQ(0, GetParamInt(object, "x"));
    EXPECT_EQ(0, cDesignNote(object).ParamInt("x"));

    EXPECT_EQ(0U, engine.Allocator().LiveBlockCount());
  }
}

TEST_F(DesignNoteTest, MissingPropertyServiceFailsTheRead) {
  const ObjectId object = engine.CreateObject();
  engine.SetDesignNote(object, "x=1");
  engine.Withdraw<IPropertySrv>();
  try {
    GetParamInt(object, "x");
    FAIL() << "no failure";
  } catch (const no_interface& failure) {
    EXPECT_STREQ("interface not available (IPropertySrv)", failure.what());
  }
}

}  // namespace
