/*
 * Appends the arguments and texts of each call to shared pools, and builds full Call records only
 * when a reader asks for them. An entry holds positions and counts into those pools, so they may
 * only grow until Clear empties them together with the entries.
 */
#include "memory_engine/call_log.h"

namespace memory_engine {

void CallLog::Record(const char* operation, std::initializer_list<std::int32_t> callArgs,
                     std::initializer_list<std::string_view> callTexts) {
  ++made;
  if (!on) {
    return;
  }
  // The entry takes the pool sizes as its start positions, so it must be made before the arguments
  // and texts are appended.
  entries.push_back(Entry{operation, static_cast<std::uint32_t>(args.size()),
                          static_cast<std::uint32_t>(textEnds.size()), static_cast<std::uint16_t>(callArgs.size()),
                          static_cast<std::uint16_t>(callTexts.size())});
  args.insert(args.end(), callArgs.begin(), callArgs.end());
  for (const std::string_view text : callTexts) {
    texts.append(text);
    textEnds.push_back(static_cast<std::uint32_t>(texts.size()));
  }
}

Call CallLog::Expand(const Entry& entry) const {
  Call call{entry.operation, {}, {}};
  call.args.assign(args.begin() + entry.firstArg, args.begin() + entry.firstArg + entry.argCount);
  for (std::uint32_t i = entry.firstText; i < entry.firstText + entry.textCount; ++i) {
    // A text starts where the one before it ended: "ab" then "cde" give ends 2 and 5, so the
    // second starts at 2 and is 3 long.
    const std::uint32_t start = i == 0 ? 0 : textEnds[i - 1];
    call.texts.push_back(texts.substr(start, textEnds[i] - start));
  }
  return call;
}

const std::vector<Call>& CallLog::All() const {
  // The records built so far match the first entries one for one, so only the later entries need
  // expanding.
  for (std::size_t i = expanded.size(); i < entries.size(); ++i) {
    expanded.push_back(Expand(entries[i]));
  }
  return expanded;
}

std::vector<Call> CallLog::To(const std::string& operation) const {
  std::vector<Call> found;
  for (const Entry& entry : entries) {
    if (operation == entry.operation) {
      found.push_back(Expand(entry));
    }
  }
  return found;
}

std::size_t CallLog::CountOf(const std::string& operation) const {
  std::size_t count = 0;
  for (const Entry& entry : entries) {
    count += operation == entry.operation ? 1 : 0;
  }
  return count;
}

void CallLog::Clear() {
  entries.clear();
  args.clear();
  texts.clear();
  textEnds.clear();
  expanded.clear();
  // The on switch is left as it was.
  made = 0;
}

}  // namespace memory_engine
