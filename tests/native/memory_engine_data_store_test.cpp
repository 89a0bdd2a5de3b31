// The per-object data store behind HasDatum, ReadDatum and WriteDatum.
#include <cstring>
#include <string>

#include "engine_fixture.h"
#include "framework/data_tag.h"
#include "framework/value.h"

namespace {

using memory_engine::FreeScrValue;
using memory_engine::Value;

class DataStoreTest : public EngineTest {
protected:
  IScriptHost& host = engine.Host();
};

TEST_F(DataStoreTest, KeysAreComparedByTheirTextsNotTheirAddresses) {
  // The tag for writing points into these arrays and the tag for reading into std::string buffers,
  // so the two never share an address. A store that compared pointers would miss the datum.
  char className[] = "cScr_RandomTimer";
  char varName[] = "m_iDeferred";
  const sScrDataTag written{42, className, varName};
  const cScrValue five = IntValue(5);
  host.WriteDatum(&written, &five);

  const std::string otherClass = "cScr_RandomTimer";
  const std::string otherVar = "m_iDeferred";
  const sScrDataTag sameContent{42, otherClass.c_str(), otherVar.c_str()};
  EXPECT_NE(0, host.HasDatum(&sameContent));
  cScrValue read = IntValue(0);
  host.ReadDatum(&sameContent, &read);
  EXPECT_EQ(kScrInt, read.type);
  EXPECT_EQ(5, read.value.i);

  // Each of these tags differs from the stored key in exactly one part: the object, the class name
  // or the variable name. A match on any two parts must not be enough.
  for (const sScrDataTag& other :
       {sScrDataTag{43, "cScr_RandomTimer", "m_iDeferred"}, sScrDataTag{42, "cScr_RepeatingRelay", "m_iDeferred"},
        sScrDataTag{42, "cScr_RandomTimer", "m_hTimerHandle"}}) {
    EXPECT_EQ(0, host.HasDatum(&other)) << other.objectId << other.className << other.varName;
  }
  EXPECT_EQ(Value{5}, engine.Datum(42, "cScr_RandomTimer", "m_iDeferred"));
}

TEST_F(DataStoreTest, ReadingWhatWasNeverStoredLeavesTheValueAsPreset) {
  const sScrDataTag tag{1, "cScr_Validator", "m_iValidateParam"};
  // The preset acts as the default: a read that finds nothing must leave both type and value
  // alone.
  cScrValue read = IntValue(0);
  host.ReadDatum(&tag, &read);
  EXPECT_EQ(kScrInt, read.type);
  EXPECT_EQ(0, read.value.i);
}

TEST_F(DataStoreTest, AStoredStringIsCopiedInAndEachReaderGetsItsOwnBlock) {
  const sScrDataTag tag{1, "cScr_Test", "m_text"};
  cScrValue written = EmptyValue();
  written.SetString("kept");
  host.WriteDatum(&tag, &written);
  // The writer's block is gone before the first read, so the reads below succeed only if
  // WriteDatum made its own copy.
  FreeScrValue(written, engine.Allocator());

  cScrValue first = EmptyValue();
  cScrValue second = EmptyValue();
  host.ReadDatum(&tag, &first);
  host.ReadDatum(&tag, &second);
  ASSERT_EQ(kScrString, first.type);
  ASSERT_EQ(kScrString, second.type);
  EXPECT_NE(first.value.psz, second.value.psz);
  // The block handed out comes from the engine's allocator and belongs to the reader, who has to
  // free it there, as the two FreeScrValue calls at the end do.
  EXPECT_TRUE(engine.Allocator().Owns(first.value.psz));
  // Changing the first reader's text must show neither in the second reader's block nor in the
  // store.
  first.value.psz[0] = 'K';
  EXPECT_STREQ("kept", second.value.psz);
  EXPECT_EQ(Value{std::string("kept")}, engine.Datum(1, "cScr_Test", "m_text"));
  FreeScrValue(first, engine.Allocator());
  FreeScrValue(second, engine.Allocator());
}

TEST_F(DataStoreTest, AStoredVectorIsCopiedInAndOut) {
  const sScrDataTag tag{1, "cScr_Test", "m_where"};
  cScrValue written = EmptyValue();
  written.SetVector(sVector{1, 2, 3});
  host.WriteDatum(&tag, &written);
  // As with strings, the source is freed before reading, so z can only be 3 if the store holds the
  // vector itself and not the pointer.
  FreeScrValue(written, engine.Allocator());
  cScrValue read = EmptyValue();
  host.ReadDatum(&tag, &read);
  ASSERT_EQ(kScrVector, read.type);
  EXPECT_EQ(3.0F, read.value.pVector->z);
  FreeScrValue(read, engine.Allocator());
}

TEST_F(DataStoreTest, AFailedCopyOnReadLeavesAnEmptyValue) {
  engine.SetDatum(1, "cScr_Test", "m_text", std::string("kept"));
  const sScrDataTag tag{1, "cScr_Test", "m_text"};
  // Armed after SetDatum, so that the allocation refused is the one ReadDatum needs for the string
  // it hands out.
  engine.Allocator().FailAllocation(1);
  cScrValue read = IntValue(0);
  host.ReadDatum(&tag, &read);
  // A failed copy differs from a missing datum: the preset integer type is replaced by the empty
  // type, so the caller never sees a string type with a null pointer.
  EXPECT_EQ(kScrEmpty, read.type);
  EXPECT_EQ(0, read.value.i);
}

TEST_F(DataStoreTest, WritingAgainReplacesAndTheTestSideSeesTheSameStore) {
  // SetDatum and WriteDatum use the same key, so the second value replaces the first and
  // DatumCount stays at 1.
  engine.SetDatum(7, "cScr_Test", "m_iCount", 1);
  const sScrDataTag tag{7, "cScr_Test", "m_iCount"};
  EXPECT_NE(0, host.HasDatum(&tag));
  const cScrValue two = IntValue(2);
  host.WriteDatum(&tag, &two);
  EXPECT_EQ(Value{2}, engine.Datum(7, "cScr_Test", "m_iCount"));
  EXPECT_EQ(1U, engine.DatumCount());
}

}  // namespace
