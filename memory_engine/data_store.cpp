#include "memory_engine/data_store.h"

namespace memory_engine {

bool DataStore::Has(ObjectId object, const std::string& className, const std::string& varName) const {
  return data.count(Key{object, className, varName}) != 0;
}

std::optional<Value> DataStore::Read(ObjectId object, const std::string& className, const std::string& varName) const {
  const auto found = data.find(Key{object, className, varName});
  if (found == data.end()) {
    return std::nullopt;
  }
  return found->second;
}

void DataStore::Write(ObjectId object, const std::string& className, const std::string& varName, Value value) {
  data[Key{object, className, varName}] = std::move(value);
}

}  // namespace memory_engine
