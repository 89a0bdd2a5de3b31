/*
 * Turns a message into calls on the script instances attached to its receiver and gathers what
 * they answer. Send, Post and Notify build a record from a Message and the engine's clock and pass
 * it to Deliver, which a caller with an sScrMsg of its own can also reach. Handlers may start
 * further deliveries, so the log entry is made before they run and completed afterwards, while the
 * effect log counts how deep the deliveries are nested.
 */
#include <utility>

#include "engine/com_ptr.h"
#include "memory_engine/core.h"
#include "memory_engine/message_record.h"
#include "memory_engine/results.h"
#include "memory_engine/text_of.h"

namespace memory_engine {

namespace {

// What the log keeps of a record: its common part and the extra fields of
// the kinds the engine knows by name.
MessageDelivered Describe(const sScrMsg& message) {
  MessageDelivered entry;
  entry.sender = message.sender;
  entry.receiver = message.receiver;
  entry.name = TextOf(message.messageName);
  entry.time = message.time;
  entry.data1 = FromScrValue(message.data1);
  entry.data2 = FromScrValue(message.data2);
  entry.data3 = FromScrValue(message.data3);
  // The name alone picks the cast, so a message carrying one of these names must really be the
  // matching struct.
  const char* name = message.messageName;
  if (IsKind(name, "Sim")) {
    entry.starting = static_cast<const sSimMsg&>(message).starting;
  } else if (IsKind(name, "Timer")) {
    entry.timerName = TextOf(static_cast<const sScrTimerMsg&>(message).timerName);
  } else if (IsKind(name, "ScriptPtrQuery")) {
    entry.queriedName = TextOf(static_cast<const sScrPtrQueryMsg&>(message).queriedName);
  } else if (IsKind(name, "Contained")) {
    entry.event = static_cast<const sContainedScrMsg&>(message).event;
    entry.container = static_cast<const sContainedScrMsg&>(message).container;
  }
  return entry;
}

}  // namespace

std::int32_t Core::Deliver(sScrMsg& message, cScrValue* reply, std::vector<std::int32_t>* answers) {
  // With a limit of 2, deliveries at depth 0, 1 and 2 run and one at depth 3 is refused; from then
  // on even an outermost one answers 1 without reaching a script.
  if (nestingLimit != 0 && (refusedTooDeep || effects.Depth() > nestingLimit)) {
    if (!refusedTooDeep) {
      refusedTooDeep = Describe(message);
    }
    return 1;
  }
  // A caller without a reply value still gives the handlers one to write.
  cScrValue spare = EmptyValue();
  if (reply == nullptr) {
    reply = &spare;
  }
  const std::size_t logged = effects.On() ? effects.Add(Describe(message)) : EffectLog::kNotLogged;
  // The answers one by one only when someone reads them.
  std::vector<std::int32_t> forLog;
  std::vector<std::int32_t>* kept = answers != nullptr ? answers : logged != EffectLog::kNotLogged ? &forLog : nullptr;
  std::int32_t answer = 1;
  {
    const EffectLog::Nesting nested(effects);
    roster.ForEachInstanceOn(message.receiver, [&](IScript* instance) {
      // Each instance is held for its call, in case the call releases scripts.
      instance->AddRef();
      const ComPtr<IScript> held(instance);
      const std::int32_t answered = held->HandleMessage(&message, reply, 0);
      // A single 0 sticks: answers of 1, 0, 1 give 0, and a receiver without instances gives 1.
      answer = answered == 0 ? 0 : answer;
      if (kept != nullptr) {
        kept->push_back(answered);
      }
    });
  }
  if (logged != EffectLog::kNotLogged) {
    // A logged delivery has a list in kept, so it is not null here. The reply is read before spare
    // is freed, because reply may point at it.
    effects.Answer(logged, *kept, FromScrValue(*reply));
  }
  FreeScrValue(spare, allocator);
  return answer;
}

Delivery Core::Send(const Message& message) {
  MessageRecord record(message, now, allocator);
  cScrValue reply = EmptyValue();
  Delivery delivery;
  delivery.answer = Deliver(record.Get(), &reply, &delivery.answers);
  // The reply has to be converted before the next line frees it.
  delivery.reply = FromScrValue(reply);
  FreeScrValue(reply, allocator);
  delivery.queriedPointer = record.QueriedPointer();
  return delivery;
}

std::int32_t Core::Post(const Message& message) {
  MessageRecord record(message, now, allocator);
  cScrValue reply = EmptyValue();
  const std::int32_t answer = Deliver(record.Get(), &reply);
  FreeScrValue(reply, allocator);
  return answer;
}

void Core::Notify(ObjectId to, const char* name) {
  Message message;
  message.name = name;
  message.to = to;
  Post(message);
}

}  // namespace memory_engine
