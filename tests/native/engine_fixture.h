// A test with a fresh in-memory engine that has loaded the module. At the end
// it releases every script and checks that every reference handed out was
// given back, that the allocator holds no block, that every queued random
// result was drawn and that the engine saw no misuse.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/com_ptr.h"
#include "engine/interface_ids.h"
#include "engine/services.h"
#include "memory_engine/memory_engine.h"
#include "module/script_module.h"

// One reference to a service the engine answers by QueryService, given back
// when the handle goes; null when the service is withdrawn.
template <class I>
ComPtr<I> ObtainService(memory_engine::Engine& engine) {
  return ComPtr<I>(static_cast<I*>(engine.Host().QueryService(ServiceTraits<I>::iid)));
}

// Usable after any message too: EXPECT_TRUE(EngineBalanced(engine)).
inline ::testing::AssertionResult EngineBalanced(memory_engine::Engine& engine) {
  const std::vector<std::string> lines = engine.Imbalances().Lines(true);
  if (lines.empty()) {
    return ::testing::AssertionSuccess();
  }
  auto failure = ::testing::AssertionFailure();
  for (const std::string& line : lines) {
    failure << "\n  " << line;
  }
  return failure;
}

class EngineTest : public ::testing::Test {
protected:
  void TearDown() override {
    engine.ReleaseScripts();
    EXPECT_TRUE(EngineBalanced(engine));
  }

  memory_engine::Engine engine{&ScriptModuleInit};
};
