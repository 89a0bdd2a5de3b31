#include "memory_engine/call_log.h"

#include <algorithm>

namespace memory_engine {

void CallLog::Record(std::string operation, std::vector<std::int32_t> args, std::vector<std::string> texts) {
  calls.push_back(Call{std::move(operation), std::move(args), std::move(texts)});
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
