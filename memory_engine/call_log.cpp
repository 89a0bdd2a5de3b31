#include "memory_engine/call_log.h"

#include <algorithm>

namespace memory_engine {

void CallLog::Record(const char* operation, std::initializer_list<std::int32_t> args,
                     std::initializer_list<std::string_view> texts) {
  if (on) {
    calls.push_back(Call{operation, args, std::vector<std::string>(texts.begin(), texts.end())});
  }
}

std::vector<Call> CallLog::To(const std::string& operation) const {
  std::vector<Call> found;
  std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
               [&](const Call& call) { return call.operation == operation; });
  return found;
}

std::size_t CallLog::CountOf(const std::string& operation) const {
  return static_cast<std::size_t>(
      std::count_if(calls.begin(), calls.end(), [&](const Call& call) { return call.operation == operation; }));
}

}  // namespace memory_engine
