// A message record the engine builds for a test's Message: the record kind
// that the name calls for, with data blocks from the engine allocator that
// are given back when the record goes.
#pragma once

#include <variant>

#include "framework/message.h"
#include "memory_engine/memory_engine.h"

namespace memory_engine {

class MessageRecord {
public:
  // The record points into the message's texts: the message must outlive it.
  MessageRecord(const Message& message, std::int64_t now, IMalloc& allocator);
  ~MessageRecord();
  MessageRecord(const MessageRecord&) = delete;
  MessageRecord& operator=(const MessageRecord&) = delete;

  sScrMsg& Get() { return *common; }
  // What a "ScriptPtrQuery" answer wrote into the result slot.
  void* QueriedPointer() const { return queriedPointer; }

private:
  std::variant<sScrMsg, sSimMsg, sScrTimerMsg, sScrPtrQueryMsg, sContainedScrMsg> record;
  sScrMsg* common;  // the common part of whichever kind the record is
  IMalloc& allocator;
  void* queriedPointer = nullptr;
};

// True when the name is the kind's (ASCII letters in any case).
bool IsKind(const char* name, const char* kind);

}  // namespace memory_engine
