// A test with a fresh in-memory engine that has loaded the module. At the end
// it releases every script and checks that every reference handed out was
// given back, that the allocator holds no block, that every queued random
// result was drawn and that the engine saw no misuse.
#pragma once

#include <gtest/gtest.h>

#include "framework/com_ptr.h"
#include "framework/service_ids.h"
#include "memory_engine/memory_engine.h"

// One reference to a service the engine answers by QueryService, given back
// when the handle goes; null when the service is withdrawn.
template <class I>
ComPtr<I> ObtainService(memory_engine::Engine& engine) {
  return ComPtr<I>(static_cast<I*>(engine.Host().QueryService(ServiceTraits<I>::iid)));
}

// Usable after any message too: EXPECT_TRUE(EngineBalanced(engine)).
inline ::testing::AssertionResult EngineBalanced(memory_engine::Engine& engine) {
  if (engine.OutstandingReferences() != 0) {
    return ::testing::AssertionFailure() << engine.OutstandingReferences() << " references not given back ("
                                         << engine.OutstandingServiceRefs() << " to services, " << engine.LiveCursors()
                                         << " cursors)";
  }
  if (engine.Allocator().LiveBlockCount() != 0) {
    auto failure = ::testing::AssertionFailure() << "allocator blocks not freed, of sizes:";
    for (const std::size_t size : engine.Allocator().LiveBlockSizes()) {
      failure << ' ' << size;
    }
    return failure;
  }
  if (engine.UnusedQueuedDraws() != 0) {
    return ::testing::AssertionFailure() << engine.UnusedQueuedDraws() << " queued random results never drawn";
  }
  const auto problems = engine.Problems();
  if (!problems.empty()) {
    auto failure = ::testing::AssertionFailure() << problems.size() << " problems:";
    for (const auto& problem : problems) {
      failure << "\n  " << problem;
    }
    return failure;
  }
  return ::testing::AssertionSuccess();
}

class EngineTest : public ::testing::Test {
protected:
  void TearDown() override {
    engine.ReleaseScripts();
    EXPECT_TRUE(EngineBalanced(engine));
  }

  memory_engine::Engine engine;
};
