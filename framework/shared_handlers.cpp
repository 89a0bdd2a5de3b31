/*
 * Lets the first instance of a script class record its registrations into a table that later
 * instances check theirs against, and gives an instance its own table once it departs from that.
 * Share comes before the registrations and Finish after them; in between, the mode decides whether
 * a change is recorded, compared or made on a copy. The class's table lives while its user count
 * is above zero.
 */
#include "framework/shared_handlers.h"

cHandlerSet::~cHandlerSet() {
  // The last instance of the class gives its table back; the next one builds it afresh.
  if (shared != nullptr && --shared->users == 0) {
    delete shared->recording;
    shared->recording = nullptr;
    shared->state = cClassHandlers::State::Unrecorded;
  }
}

void cHandlerSet::Share(cClassHandlers& classHandlers) {
  using State = cClassHandlers::State;
  if (classHandlers.state == State::Unrecorded) {
    if (classHandlers.recording == nullptr) {
      classHandlers.recording = new cClassHandlers::Recording();
    }
    classHandlers.state = State::Recording;
    mode = Mode::Recording;
  } else if (classHandlers.state == State::Recorded) {
    mode = Mode::Following;
  } else {
    // Another instance is still recording, or recording failed: this one stays in Own mode and is
    // not counted as a user.
    return;
  }
  shared = &classHandlers;
  ++shared->users;
  current = &classHandlers.recording->table;
}

void cHandlerSet::Finish() {
  if (mode == Mode::Recording) {
    if (shared->state == cClassHandlers::State::Recording) {
      shared->state = cClassHandlers::State::Recorded;
    }
    mode = Mode::Sharing;
  } else if (mode == Mode::Following) {
    if (followed == shared->recording->steps.size()) {
      mode = Mode::Sharing;
    } else {
      Own();
    }
  }
}

cHandlerTable& cHandlerSet::Own() {
  if (mode == Mode::Own && own != nullptr && dispatching == 0) {
    return *own;
  }
  auto table = std::make_unique<cHandlerTable>();
  // While following, current already shows the class's whole table, so a copy could hold handlers
  // this instance never registered. With class steps A, B, C and registrations A, B, D, followed
  // is 2: A and B are replayed, then the caller adds D.
  if (mode == Mode::Following) {
    for (std::uint32_t i = 0; i < followed; ++i) {
      const cClassHandlers::Step& step = shared->recording->steps[i];
      if (step.add) {
        table->Add(step.name, step.handler);
      } else {
        table->Remove(step.name, step.handler);
      }
    }
  } else if (current != nullptr) {
    *table = *current;
  }
  if (own != nullptr && dispatching != 0) {
    // The table being walked goes on to the end of the dispatch.
    walked.push_back(std::move(own));
  }
  own = std::move(table);
  current = own.get();
  mode = Mode::Own;
  return *own;
}

bool cHandlerSet::Record(bool add, const char* name, MsgHandler handler) {
  cClassHandlers::Recording& recording = *shared->recording;
  try {
    bool added = false;
    if (add) {
      added = recording.table.Add(name, handler);
    } else {
      recording.table.Remove(name, handler);
    }
    recording.steps.push_back(cClassHandlers::Step{add, name, handler, added});
    return added;
  } catch (...) {
    // The table may have changed without its step being kept, as when push_back throws after Add.
    // Finish leaves this state alone, so later instances do not follow it.
    shared->state = cClassHandlers::State::Unshareable;
    throw;
  }
}

bool cHandlerSet::AddOtherwise(const char* name, MsgHandler handler) {
  switch (mode) {
    case Mode::Recording:
      return Record(true, name, handler);
    case Mode::Following:
      break;
    case Mode::Sharing:
    case Mode::Own:
      // A duplicate is answered before Own could copy a table for nothing.
      if (Holds(name, handler)) {
        return false;
      }
      break;
  }
  return Own().Add(name, handler);
}

void cHandlerSet::Remove(const char* name, MsgHandler handler) {
  switch (mode) {
    case Mode::Recording:
      Record(false, name, handler);
      return;
    case Mode::Following:
      if (Follows(false, name, handler)) {
        return;
      }
      break;
    case Mode::Sharing:
    case Mode::Own:
      if (!Holds(name, handler)) {
        return;
      }
      break;
  }
  Own().Remove(name, handler);
}
