// Every call the module makes into the engine, with its arguments, so tests
// can check what was asked (bounds of a draw, flavor names, cursor steps).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace memory_engine {

struct Call {
  std::string operation;           // "Interface::Operation", e.g. "IDataSrv::DrawRandomInt"
  std::vector<std::int32_t> args;  // the integer arguments in order (object ids, bounds, handles)
  std::vector<std::string> texts;  // the text arguments in order (names, tags); a null text is ""
};

class CallLog {
public:
  void Record(std::string operation, std::vector<std::int32_t> args = {}, std::vector<std::string> texts = {});
  const std::vector<Call>& All() const { return calls; }
  std::vector<Call> To(const std::string& operation) const;
  std::size_t CountOf(const std::string& operation) const;
  void Clear() { calls.clear(); }

private:
  std::vector<Call> calls;
};

}  // namespace memory_engine
