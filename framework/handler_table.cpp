/*
 * Adds and removes handlers in a table that the header's inline search reads. When a name enters
 * or leaves, Reindex rebuilds the filter bits and the catch-all's index.
 */
#include "framework/handler_table.h"

#include <algorithm>

#include "engine/ascii_case.h"

namespace {
constexpr std::uint32_t kCatchAllHash = FoldedHash("");
}

void cHandlerTable::Reindex() {
  // Hashes equal modulo 64 share a bit, as 3 and 67 do, so a removal cannot simply clear its own.
  hashBits = 0;
  for (const Entry& entry : entries) {
    hashBits |= BitOf(entry.hash);
  }
  // Must follow the loop: IndexOf answers -1 while the name's bit is clear.
  catchAll = IndexOf("", kCatchAllHash);
}

bool cHandlerTable::Holds(const char* name, MsgHandler handler) const {
  const Entry* entry = Find(name, FoldedHash(name));
  return entry != nullptr &&
         std::find(entry->handlers.begin(), entry->handlers.end(), handler) != entry->handlers.end();
}

bool cHandlerTable::Add(const char* name, MsgHandler handler) {
  const std::uint32_t hash = FoldedHash(name);
  std::ptrdiff_t index = IndexOf(name, hash);
  if (index < 0) {
    entries.push_back(Entry{hash, name, {}});
    index = static_cast<std::ptrdiff_t>(entries.size() - 1);
    Reindex();
  }
  // Taken only after the push_back above, which may move the entries.
  auto& handlers = entries[static_cast<std::size_t>(index)].handlers;
  if (std::find(handlers.begin(), handlers.end(), handler) != handlers.end()) {
    return false;
  }
  handlers.push_back(handler);
  return true;
}

void cHandlerTable::Remove(const char* name, MsgHandler handler) {
  const std::ptrdiff_t index = IndexOf(name, FoldedHash(name));
  if (index < 0) {
    return;
  }
  const auto entry = entries.begin() + index;
  const auto found = std::find(entry->handlers.begin(), entry->handlers.end(), handler);
  if (found == entry->handlers.end()) {
    return;
  }
  entry->handlers.erase(found);
  if (entry->handlers.empty()) {
    entries.erase(entry);
    Reindex();
  }
}
