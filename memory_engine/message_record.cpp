/*
 * Builds the structure a script receives from a test's Message. The name picks the variant
 * alternative and its own fields are set first; then the part common to every kind is filled
 * through one base pointer. The destructor gives the three data values back to the same allocator
 * that made them.
 */
#include "memory_engine/message_record.h"

#include "engine/ascii_case.h"

namespace memory_engine {

// A null name is of no kind.
bool IsKind(const char* name, const char* kind) { return name != nullptr && EqualNoCase(name, kind); }

MessageRecord::MessageRecord(const Message& message, std::int64_t now, IMalloc& allocator)
    : common(nullptr), allocator(allocator) {
  const char* name = message.name.c_str();
  if (IsKind(name, "Sim")) {
    sSimMsg sim;
    sim.starting = message.starting;
    record = sim;
  } else if (IsKind(name, "Timer")) {
    sScrTimerMsg timer;
    timer.timerName = message.timerName.c_str();
    record = timer;
  } else if (IsKind(name, "ScriptPtrQuery")) {
    sScrPtrQueryMsg query;
    query.queriedName = message.queriedName.c_str();
    record = query;
  } else if (IsKind(name, "Contained")) {
    sContainedScrMsg contained;
    contained.event = message.event;
    contained.container = message.container;
    record = contained;
  }
  // Must follow the last assignment to record, since a change of alternative would destroy the
  // object this points into. A name that matched no kind leaves the first alternative, a plain
  // sScrMsg.
  common = &std::visit([](auto& kind) -> sScrMsg& { return kind; }, record);
  common->sender = message.from;
  common->receiver = message.to;
  common->messageName = name;
  common->time = message.time.value_or(static_cast<std::int32_t>(now));
  common->data1 = ToScrValue(message.data1, allocator);
  common->data2 = ToScrValue(message.data2, allocator);
  common->data3 = ToScrValue(message.data3, allocator);
  // The slot lives here, so the address stays valid while the record does.
  if (auto* query = std::get_if<sScrPtrQueryMsg>(&record)) {
    query->resultSlot = &queriedPointer;
  }
}

MessageRecord::~MessageRecord() {
  FreeScrValue(common->data1, allocator);
  FreeScrValue(common->data2, allocator);
  FreeScrValue(common->data3, allocator);
}

}  // namespace memory_engine
