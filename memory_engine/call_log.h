// Every call the module makes into the engine, with its arguments, so tests
// can check what was asked (bounds of a draw, flavor names, cursor steps).
#pragma once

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

class CallLog {
public:
  // Nothing is built while the log is off.
  void Record(const char* operation, std::initializer_list<std::int32_t> args = {},
              std::initializer_list<std::string_view> texts = {});
  bool On() const { return on; }
  void Keep(bool keep) { on = keep; }
  const std::vector<Call>& All() const { return calls; }
  std::vector<Call> To(const std::string& operation) const;
  std::size_t CountOf(const std::string& operation) const;
  void Clear() { calls.clear(); }

private:
  std::vector<Call> calls;
  bool on = true;
};

}  // namespace memory_engine
