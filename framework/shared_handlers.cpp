/*
 * Moves an instance between its class's table and one of its own. Share picks the role: the first
 * instance records its registrations into the class's table, later ones follow the recorded steps.
 * Finish settles both into sharing, and a departure from the steps goes through Own, which builds
 * a private table and stays with it.
 */
#include "framework/shared_handlers.h"

const cHandlerTable cHandlerSet::kEmpty;

void cHandlerSet::Share(cClassHandlers& classHandlers) {
  using State = cClassHandlers::State;
  if (classHandlers.state == State::Unrecorded) {
    classHandlers.state = State::Recording;
    mode = Mode::Recording;
  } else if (classHandlers.state == State::Recorded) {
    mode = Mode::Following;
  } else {
    // Another instance is still recording, or a recording failed: this one stays in Own mode and
    // builds its table alone.
    return;
  }
  shared = &classHandlers;
  current = &classHandlers.table;
}

void cHandlerSet::Finish() {
  if (mode == Mode::Recording) {
    // A failed Record has already set Unshareable, which must survive here, or later instances
    // would follow incomplete steps.
    if (shared->state == cClassHandlers::State::Recording) {
      shared->state = cClassHandlers::State::Recorded;
    }
    mode = Mode::Sharing;
  } else if (mode == Mode::Following) {
    if (followed == shared->steps.size()) {
      mode = Mode::Sharing;
    } else {
      Own();
    }
  }
}

cHandlerTable& cHandlerSet::Own() {
  if (mode != Mode::Own || own == nullptr) {
    auto table = std::make_unique<cHandlerTable>();
    if (mode == Mode::Following) {
      // Only the steps repeated so far are replayed, as the class's table already holds the later
      // ones: after 2 of 5 matches, the new table gets the first 2.
      for (std::uint32_t i = 0; i < followed; ++i) {
        const cClassHandlers::Step& step = shared->steps[i];
        if (step.add) {
          table->Add(step.name, step.handler);
        } else {
          table->Remove(step.name, step.handler);
        }
      }
    } else if (mode != Mode::Own) {
      *table = shared->table;
    }
    // Members change only once the table is complete, so a throw while building leaves the
    // instance's view as it was.
    own = std::move(table);
    current = own.get();
    mode = Mode::Own;
  }
  return *own;
}

bool cHandlerSet::Record(bool add, const char* name, MsgHandler handler) {
  try {
    bool added = false;
    if (add) {
      added = shared->table.Add(name, handler);
    } else {
      shared->table.Remove(name, handler);
    }
    shared->steps.push_back(cClassHandlers::Step{add, name, handler, added});
    return added;
  } catch (...) {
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
      // A duplicate changes nothing, so it is answered without giving up the shared table.
      if (current->Holds(name, handler)) {
        return false;
      }
      break;
    case Mode::Own:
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
      if (!current->Holds(name, handler)) {
        return;
      }
      break;
  }
  Own().Remove(name, handler);
}
