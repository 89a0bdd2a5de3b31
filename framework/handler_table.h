// A script's message handlers by name: names compared without regard to the
// case of ASCII letters, found by their case-folded hash and then one
// comparison; the catch-all "" is kept at hand so that dispatch never has to
// look for it. Most messages an instance gets are ones it has no handler
// for ("Sim", other scripts' messages), so one bit per hash held answers
// most of those at once.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ascii_case.h"
#include "engine/script_module.h"
#include "framework/message.h"

class cScript;

// Answers 0 when the message is dealt with, nonzero to let later handlers run.
using MsgHandler = std::int32_t (cScript::*)(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);

class cHandlerTable {
public:
  struct Entry {
    std::uint32_t hash;                // FoldedHash of the name
    const char* name;                  // the text given when the name was first registered
    std::vector<MsgHandler> handlers;  // in registration order, each at most once
  };

  // True when the handler was added, false when it was there already.
  // Allocation failures throw, and may leave the name with no handler.
  bool Add(const char* name, MsgHandler handler);
  // Removes the handler, and the name with its last handler.
  void Remove(const char* name, MsgHandler handler);
  bool Holds(const char* name, MsgHandler handler) const;

  // The entry of a name given with its FoldedHash; null when there is none.
  // In the header, as the search below: every message an instance gets
  // comes through here.
  const Entry* Find(const char* name, std::uint32_t hash) const {
    const std::ptrdiff_t index = IndexOf(name, hash);
    return index < 0 ? nullptr : &entries[static_cast<std::size_t>(index)];
  }
  // The catch-all entry, null when "" was never registered.
  const Entry* CatchAll() const { return catchAll < 0 ? nullptr : &entries[static_cast<std::size_t>(catchAll)]; }

  // The bit of the quick-miss filter that a name of this hash sets.
  static std::uint64_t BitOf(std::uint32_t hash) { return std::uint64_t{1} << (hash % 64U); }

private:
  std::ptrdiff_t IndexOf(const char* name, std::uint32_t hash) const {  // -1 when absent
    if ((hashBits & BitOf(hash)) == 0) {
      return -1;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].hash == hash && EqualNoCase(entries[i].name, name)) {
        return static_cast<std::ptrdiff_t>(i);
      }
    }
    return -1;
  }
  // After the names changed: the catch-all's place and the bits of the hashes.
  void Reindex();

  std::vector<Entry> entries;
  std::ptrdiff_t catchAll = -1;
  std::uint64_t hashBits = 0;  // BitOf every entry's hash: a clear bit is a quick miss
};
