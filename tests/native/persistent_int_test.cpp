// Script integers kept in the engine's store under their full key.
#include "framework/persistent_int.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/native/engine_fixture.h"

namespace {

using memory_engine::Value;

class PersistentIntTest : public EngineTest {};

TEST_F(PersistentIntTest, ReadsAndWritesStraightThroughTheStore) {
  cScrPersistentInt deferred(42, "cScr_RandomTimer", "m_iDeferred");
  EXPECT_FALSE(deferred.IsStored());
  EXPECT_EQ(0, deferred.Get());
  EXPECT_EQ(0U, engine.DatumCount());  // binding and reading write nothing

  deferred.Set(5);
  EXPECT_EQ(Value(5), engine.Datum(42, "cScr_RandomTimer", "m_iDeferred"));
  // A second member with the same key, as a rebuilt instance would have, sees it.
  const cScrPersistentInt again(42, "cScr_RandomTimer", "m_iDeferred");
  EXPECT_TRUE(again.IsStored());
  EXPECT_EQ(5, again.Get());
}

TEST_F(PersistentIntTest, ClassAndObjectKeepSameNamedVariablesApart) {
  cScrPersistentInt timer(42, "cScr_RandomTimer", "m_hTimerHandle");
  cScrPersistentInt relay(42, "cScr_RepeatingRelay", "m_hTimerHandle");
  cScrPersistentInt other(43, "cScr_RandomTimer", "m_hTimerHandle");
  timer.Set(1).Set(2);
  relay.Set(3);
  EXPECT_EQ(2, timer.Get());
  EXPECT_EQ(3, relay.Get());
  EXPECT_EQ(0, other.Get());
}

TEST_F(PersistentIntTest, InitialiseWritesOnlyWhereNothingIsStored) {
  cScrPersistentInt chance(7, "cScr_TolvaneObjective", "m_iTriggerChance");
  chance.Initialise(24);
  EXPECT_EQ(24, chance.Get());
  chance.Set(30);
  chance.Initialise(24);
  EXPECT_EQ(30, chance.Get());
}

TEST_F(PersistentIntTest, AnotherTypeIsReadAsItsWord) {
  engine.SetDatum(9, "cScr_Validator", "m_iValidateParam", Value(1.0F));
  const cScrPersistentInt param(9, "cScr_Validator", "m_iValidateParam");
  EXPECT_EQ(0x3F800000, param.Get());
}

// A save from elsewhere may hold a text or vector under the key: it reads 0,
// not its block's address, and the block the engine handed out goes back.
TEST_F(PersistentIntTest, AStringOrVectorReadsZeroAndItsBlockGoesBack) {
  const Value foreign[] = {Value(std::string("m_iValidateParam")), Value(memory_engine::Vector3{1, 2, 3})};
  for (const Value& stored : foreign) {
    SCOPED_TRACE(stored.index());
    engine.SetDatum(9, "cScr_Validator", "m_iValidateParam", stored);
    const cScrPersistentInt param(9, "cScr_Validator", "m_iValidateParam");
    const std::size_t allocations = engine.Allocator().AllocationCount();

    EXPECT_EQ(0, param.Get());

    EXPECT_EQ(allocations + 1, engine.Allocator().AllocationCount());  // the engine's copy
    EXPECT_EQ(0U, engine.Allocator().LiveBlockCount());
  }
}

}  // namespace
