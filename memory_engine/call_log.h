// Every call the module makes into the engine, with its arguments, so tests
// can check what was asked (bounds of a draw, flavor names, cursor steps).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace memory_engine {

struct Call {
  std::string operation;           // "Interface::Operation", e.g. "IDataSrv::DrawRandomInt"
  std::vector<std::int32_t> args;  // the integer arguments in order (object ids, bounds, handles)
  std::vector<std::string> texts;  // the text arguments in order (names, tags); a null text is ""
};

// Calls are kept compact, with no block of their own: the operation as the
// caller's text (a literal, or a name the engine keeps for its life), the
// arguments and texts appended to two shared pools. Call records are made
// from them only for a test that reads them.
class CallLog {
public:
  // Nothing is kept while the log is off.
  void Record(const char* operation, std::initializer_list<std::int32_t> args = {},
              std::initializer_list<std::string_view> texts = {});
  bool On() const { return on; }
  void Keep(bool keep) { on = keep; }
  // Every call since the last Clear, kept or not: a budget for long runs
  // that keep no log.
  std::size_t Made() const { return made; }

  const std::vector<Call>& All() const;
  std::vector<Call> To(const std::string& operation) const;
  std::size_t CountOf(const std::string& operation) const;
  void Clear();

private:
  struct Entry {
    const char* operation;
    std::uint32_t firstArg;
    std::uint32_t firstText;  // index into textEnds
    std::uint16_t argCount;
    std::uint16_t textCount;
  };

  Call Expand(const Entry& entry) const;

  std::vector<Entry> entries;
  std::vector<std::int32_t> args;
  std::string texts;                    // every text, one after the other
  std::vector<std::uint32_t> textEnds;  // where each text ends in texts
  mutable std::vector<Call> expanded;   // entries made into calls so far
  std::size_t made = 0;
  bool on = true;
};

}  // namespace memory_engine
