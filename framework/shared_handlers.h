// Handler tables built once per script class. Every instance of a class
// registers the same handlers in the same order, so the first instance's
// registrations build the class's table and later instances only check that
// they repeat them. An instance whose registrations differ, or that registers
// or unregisters anything afterwards, gets a table of its own then (copy on
// write): no instance ever changes what another one sees.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/handler_table.h"

// The table of one script class and the registrations that built it, kept
// while an instance of the class lives. The object itself is a static of the
// class: constant-initialised and trivially destructible, so that the module
// does nothing at load or unload for it.
class cClassHandlers {
public:
  constexpr cClassHandlers() = default;
  cClassHandlers(const cClassHandlers&) = delete;
  cClassHandlers& operator=(const cClassHandlers&) = delete;

private:
  friend class cHandlerSet;

  struct Step {
    bool add;  // else a removal
    const char* name;
    MsgHandler handler;
    bool added;  // what an addition answered: false for a duplicate

    bool Repeats(bool isAdd, const char* text, MsgHandler method) const {
      return add == isAdd && name == text && handler == method;
    }
  };
  struct Recording {
    cHandlerTable table;
    std::vector<Step> steps;
  };
  // Unrecorded until a first instance records; Unshareable when recording
  // failed part way, so the table is no longer what the steps make.
  enum class State : std::uint8_t { Unrecorded, Recording, Recorded, Unshareable };

  Recording* recording = nullptr;  // on the heap while users is above 0
  std::uint32_t users = 0;         // instances that took it up with Share
  State state = State::Unrecorded;
};

// An instance's view of its handlers: the class's table while it follows
// that, else a table of its own.
class cHandlerSet {
public:
  cHandlerSet() = default;
  ~cHandlerSet();
  cHandlerSet(const cHandlerSet&) = delete;
  cHandlerSet& operator=(const cHandlerSet&) = delete;

  // Before the instance's first registration: use the class's table.
  // Allocation failures throw.
  void Share(cClassHandlers& classHandlers);
  // After the instance's registrations by its class: keeps the class's table
  // when they were exactly the class's, else takes a table of its own.
  void Finish();

  // As cHandlerTable::Add and Remove; allocation failures throw. Repeating
  // the class's next registration is the quick case.
  bool Add(const char* name, MsgHandler handler) {
    if (mode == Mode::Following && Follows(true, name, handler)) {
      return shared->recording->steps[followed - 1].added;
    }
    return AddOtherwise(name, handler);
  }
  void Remove(const char* name, MsgHandler handler);

  // The entry of a name given with its FoldedHash, and the catch-all's; null
  // when there is none.
  const cHandlerTable::Entry* Find(const char* name, std::uint32_t hash) const {
    return current != nullptr ? current->Find(name, hash) : nullptr;
  }
  const cHandlerTable::Entry* CatchAll() const { return current != nullptr ? current->CatchAll() : nullptr; }

  // While a dispatch of the instance runs, the table it walks must stay as
  // it is: a change then goes to a fresh copy, and the tables being walked
  // are kept until the last dispatch ends.
  void BeginDispatch() { ++dispatching; }
  void EndDispatch() {
    if (--dispatching == 0 && !walked.empty()) {
      walked.clear();
    }
  }

private:
  enum class Mode : std::uint8_t { Own, Recording, Following, Sharing };

  // The table the instance may change now: its own, made from what it sees
  // on first use, and copied again while a dispatch walks it.
  cHandlerTable& Own();
  // Records one step on the class's table; answers what it answered.
  bool Record(bool add, const char* name, MsgHandler handler);
  // True when the next step of the class is this one, which is then passed.
  bool Follows(bool add, const char* name, MsgHandler handler) {
    const auto& steps = shared->recording->steps;
    if (followed < steps.size() && steps[followed].Repeats(add, name, handler)) {
      ++followed;
      return true;
    }
    return false;
  }
  bool AddOtherwise(const char* name, MsgHandler handler);
  bool Holds(const char* name, MsgHandler handler) const { return current != nullptr && current->Holds(name, handler); }

  const cHandlerTable* current = nullptr;  // null: no handler at all
  std::unique_ptr<cHandlerTable> own;
  std::vector<std::unique_ptr<cHandlerTable>> walked;  // replaced during a dispatch
  cClassHandlers* shared = nullptr;                    // a user of it while set
  std::uint32_t followed = 0;                          // steps of the class repeated so far
  std::uint32_t dispatching = 0;
  Mode mode = Mode::Own;
};
