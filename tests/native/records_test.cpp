// The tagged value's setters and the message record's own operations.
#include <gtest/gtest.h>

#include "framework/message.h"
#include "framework/value.h"
#include "tests/native/engine_fixture.h"

namespace {

class ValueTest : public EngineTest {
protected:
  std::size_t LiveBlocks() { return engine.Allocator().LiveBlockCount(); }
};

// The block is 4 bytes: three characters and the terminator. Setting an integer gives it back.
TEST_F(ValueTest, StringOwnsABlockUntilReplaced) {
  cScrValue value = EmptyValue();
  value.SetString("abc");
  ASSERT_EQ(kScrString, value.type);
  EXPECT_STREQ("abc", value.value.psz);
  EXPECT_EQ((std::vector<std::size_t>{4}), engine.Allocator().LiveBlockSizes());

  value.SetInt(7);
  EXPECT_EQ(kScrInt, value.type);
  EXPECT_EQ(7, value.value.i);
  EXPECT_EQ(0U, LiveBlocks());
}

TEST_F(ValueTest, VectorReplacesAStringBlock) {
  cScrValue value = EmptyValue();
  value.SetString("abc");
  value.SetVector({1.5F, -2.0F, 3.0F});
  ASSERT_EQ(kScrVector, value.type);
  // Three 4-byte floats. As the list has no other entry, the string's 4-byte block is already
  // gone.
  EXPECT_EQ((std::vector<std::size_t>{12}), engine.Allocator().LiveBlockSizes());
  EXPECT_EQ(-2.0F, value.value.pVector->y);
  value.SetFloat(0.25F);
  EXPECT_EQ(kScrFloat, value.type);
  EXPECT_EQ(0.25F, value.value.f);
  EXPECT_EQ(0U, LiveBlocks());
}

TEST_F(ValueTest, FailedAllocationLeavesNoBlockAndNoDanglingType) {
  cScrValue fromString = EmptyValue();
  fromString.SetString("held");
  // Makes the next allocation fail. The old text is not kept: the value ends up empty, with its
  // word cleared, so nothing points at a released block.
  engine.Allocator().FailAllocation(1);
  fromString.SetString("lost");
  EXPECT_EQ(kScrEmpty, fromString.type);
  EXPECT_EQ(0, fromString.value.i);

  cScrValue fromFloat = EmptyValue();
  fromFloat.SetFloat(2.0F);
  engine.Allocator().FailAllocation(1);
  fromFloat.SetVector({1, 2, 3});
  // A float owns no block, so its type can stay, but the 2.0 is lost: the word reads 0.
  EXPECT_EQ(kScrFloat, fromFloat.type);
  EXPECT_EQ(0, fromFloat.value.i);
  // Covers both values, so the block of "held" went back too.
  EXPECT_EQ(0U, LiveBlocks());
}

// AddRef and Release both answer 1 however often they are called, so the count does not govern the
// record's lifetime; here it lives on the stack.
TEST(MessageRecordTest, IsNotCountedAndOffersOnlyIUnknown) {
  sScrMsg message(3, 4, "TurnOn");
  message.hostWord1 = 11;
  message.hostWord2 = 22;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(1U, message.AddRef());
    EXPECT_EQ(1U, message.Release());
  }
  void* out = nullptr;
  EXPECT_EQ(S_OK, message.QueryInterface(IID_IUnknown, &out));
  EXPECT_EQ(static_cast<IUnknown*>(&message), out);
  EXPECT_EQ(E_NOINTERFACE, message.QueryInterface(IID_IScript, &out));
  // The pointer from the successful query is replaced by null.
  EXPECT_EQ(nullptr, out);
  EXPECT_EQ(11U, message.GetHostWord1());
  EXPECT_EQ(22U, message.GetHostWord2());
  EXPECT_EQ(3, message.sender);
  EXPECT_EQ(4, message.receiver);
  // The constructor was given only sender, receiver and name; the fields from here on show its
  // defaults.
  EXPECT_EQ(0, message.time);
  EXPECT_EQ(0U, message.flags);
  EXPECT_EQ(kScrEmpty, message.data3.type);
}

}  // namespace
