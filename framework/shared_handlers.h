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

// The table of one script class and the registrations that built it.
class cClassHandlers {
public:
  cClassHandlers() = default;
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
  // Unrecorded until a first instance records; Unshareable when recording
  // failed part way, so the table is no longer what the steps make.
  enum class State : std::uint8_t { Unrecorded, Recording, Recorded, Unshareable };

  cHandlerTable table;
  std::vector<Step> steps;
  State state = State::Unrecorded;
};

// An instance's view of its handlers: the class's table while it follows
// that, else a table of its own.
class cHandlerSet {
public:
  cHandlerSet() = default;
  cHandlerSet(const cHandlerSet&) = delete;
  cHandlerSet& operator=(const cHandlerSet&) = delete;

  // Before the instance's first registration: use the class's table.
  void Share(cClassHandlers& classHandlers);
  // After the instance's registrations by its class: keeps the class's table
  // when they were exactly the class's, else takes a table of its own.
  void Finish();

  // As cHandlerTable::Add and Remove; allocation failures throw. Repeating
  // the class's next registration is the quick case.
  bool Add(const char* name, MsgHandler handler) {
    if (mode == Mode::Following && Follows(true, name, handler)) {
      return shared->steps[followed - 1].added;
    }
    return AddOtherwise(name, handler);
  }
  void Remove(const char* name, MsgHandler handler);

  const cHandlerTable& Table() const { return *current; }

private:
  enum class Mode : std::uint8_t { Own, Recording, Following, Sharing };

  // The instance's own table, made from what it sees now on first use.
  cHandlerTable& Own();
  // Records one step on the class's table; answers what it answered.
  bool Record(bool add, const char* name, MsgHandler handler);
  // True when the next step of the class is this one, which is then passed.
  bool Follows(bool add, const char* name, MsgHandler handler) {
    if (followed < shared->steps.size() && shared->steps[followed].Repeats(add, name, handler)) {
      ++followed;
      return true;
    }
    return false;
  }
  bool AddOtherwise(const char* name, MsgHandler handler);

  static const cHandlerTable kEmpty;

  const cHandlerTable* current = &kEmpty;
  std::unique_ptr<cHandlerTable> own;
  cClassHandlers* shared = nullptr;
  std::uint32_t followed = 0;  // steps of the class repeated so far
  Mode mode = Mode::Own;
};
