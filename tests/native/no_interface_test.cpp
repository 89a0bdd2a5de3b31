// The failure a handler raises for a service the engine does not offer.
#include "framework/no_interface.h"

#include <gtest/gtest.h>

#include <exception>

namespace {

TEST(NoInterfaceTest, NamesTheServiceInItsMessage) {
  const no_interface failure("ILockSrv");
  EXPECT_STREQ("interface not available (ILockSrv)", failure.what());
  // Asked again, the same buffer answers.
  EXPECT_EQ(failure.what(), failure.what());
}

TEST(NoInterfaceTest, CopiesAnswerTheSameTextAndOwnTheirOwnBuffers) {
  const no_interface original("ILinkToolsSrv");
  const char* first = original.what();
  // Throwing copies the exception, as the runtime does for every throw.
  const std::exception_ptr thrown = std::make_exception_ptr(original);
  try {
    std::rethrow_exception(thrown);
  } catch (const no_interface& copy) {
    EXPECT_STREQ(first, copy.what());
    EXPECT_NE(first, copy.what());
  }

  no_interface assigned("IDataSrv");
  assigned.what();
  assigned = original;
  EXPECT_STREQ("interface not available (ILinkToolsSrv)", assigned.what());
  // Each destructor frees its own buffer once: the sanitizer checks that.
}

TEST(NoInterfaceTest, IsCaughtAsAStandardException) {
  try {
    throw no_interface("IQuestSrv");
  } catch (const std::exception& caught) {
    EXPECT_STREQ("interface not available (IQuestSrv)", caught.what());
    return;
  }
  FAIL() << "not caught as std::exception";
}

}  // namespace
