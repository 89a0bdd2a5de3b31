// The per-object data store: values kept by content under (object id,
// class-name text, variable-name text), compared as texts, not as pointers.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "engine/services.h"
#include "memory_engine/value.h"

namespace memory_engine {

class DataStore {
public:
  bool Has(ObjectId object, const std::string& className, const std::string& varName) const;
  std::optional<Value> Read(ObjectId object, const std::string& className, const std::string& varName) const;
  void Write(ObjectId object, const std::string& className, const std::string& varName, Value value);
  std::size_t Size() const { return data.size(); }

private:
  using Key = std::tuple<ObjectId, std::string, std::string>;
  std::map<Key, Value> data;
};

}  // namespace memory_engine
