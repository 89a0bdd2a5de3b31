// Small helpers shared by the scripts' tests: values, who received what, the
// report of a failed handler, and the order of engine calls.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/message.h"
#include "memory_engine/memory_engine.h"

namespace scripts_test {

using memory_engine::Engine;
using memory_engine::Value;

inline Value Int(std::int32_t i) { return Value{i}; }

// Every message the object sent, in delivery order.
inline std::vector<memory_engine::MessageDelivered> SentBy(const Engine& engine, ObjectId sender) {
  std::vector<memory_engine::MessageDelivered> sent;
  for (const auto& message : engine.Messages()) {
    if (message.sender == sender) {
      sent.push_back(message);
    }
  }
  return sent;
}

// The receivers of the messages of that name the object sent, in order.
inline std::vector<ObjectId> ReceiversFrom(const Engine& engine, ObjectId sender, const std::string& name) {
  std::vector<ObjectId> receivers;
  for (const auto& message : SentBy(engine, sender)) {
    if (message.name == name) {
      receivers.push_back(message.receiver);
    }
  }
  return receivers;
}

// The calls to any of the given operations, in call order.
inline std::vector<std::string> CallsAmong(const Engine& engine, const std::vector<std::string>& operations) {
  std::vector<std::string> found;
  for (const auto& call : engine.Calls()) {
    for (const auto& operation : operations) {
      if (call.operation == operation) {
        found.push_back(call.operation);
      }
    }
  }
  return found;
}

// Exactly one debug line since the log was cleared: the handler's failure as
// the script base reports it.
inline ::testing::AssertionResult ReportedFailure(const Engine& engine, const std::string& scriptName, ObjectId object,
                                                  const std::string& detail) {
  const auto lines = engine.DebugLines();
  if (lines.size() != 1) {
    return ::testing::AssertionFailure() << lines.size() << " debug lines";
  }
  const std::array<std::string, 8> expected = {
      scriptName, " #" + std::to_string(object) + ": ", "Exception caught: \n", detail, "", "", "", ""};
  if (lines[0].parts != expected) {
    return ::testing::AssertionFailure() << "debug line was: " << lines[0].line;
  }
  return ::testing::AssertionSuccess();
}

// A "Timer" record without a timer name, as only a faulty sender makes it.
inline std::int32_t DeliverUnnamedTimer(Engine& engine, ObjectId to) {
  sScrTimerMsg timer;
  timer.receiver = to;
  timer.messageName = "Timer";
  cScrValue reply = EmptyValue();
  return engine.Deliver(timer, &reply);
}

inline std::string MissingService(const std::string& service) { return "interface not available (" + service + ")"; }

// One service a test takes away and gives back, named as the failure report
// names it. It may go only after answering some requests, to fail a handler
// part way through.
struct sWithdrawn {
  const char* name;
  void (*withdrawAfter)(Engine& engine, std::int32_t answersFirst);
  void (*restore)(Engine& engine);

  void withdraw(Engine& engine, std::int32_t answersFirst = 0) const { withdrawAfter(engine, answersFirst); }
};

template <class I>
sWithdrawn Without(const char* name) {
  return {name, [](Engine& engine, std::int32_t answersFirst) { engine.Withdraw<I>(answersFirst); },
          [](Engine& engine) { engine.Restore<I>(); }};
}

}  // namespace scripts_test
