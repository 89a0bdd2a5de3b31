// The per-object data store: values kept by content under (object id,
// class-name text, variable-name text), compared as texts, not as pointers.
// Reading, or writing over a value already there, allocates nothing for the key.
#pragma once

#include <boost/unordered/unordered_flat_map.hpp>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services.h"
#include "memory_engine/value.h"

namespace memory_engine {

class DataStore {
public:
  bool Has(ObjectId object, std::string_view className, std::string_view varName) const;
  std::optional<Value> Read(ObjectId object, std::string_view className, std::string_view varName) const;
  void Write(ObjectId object, std::string_view className, std::string_view varName, Value value);
  std::size_t Size() const { return entries.size(); }

private:
  struct Key {
    ObjectId object;
    std::string className;
    std::string varName;
  };
  // What a lookup builds in place of a Key.
  struct KeyView {
    ObjectId object;
    std::string_view className;
    std::string_view varName;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const Key& key) const { return Of(KeyView{key.object, key.className, key.varName}); }
    std::size_t operator()(const KeyView& key) const { return Of(key); }
    static std::size_t Of(const KeyView& key);
  };
  struct KeyEqual {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return a.object == b.object && std::string_view(a.className) == std::string_view(b.className) &&
             std::string_view(a.varName) == std::string_view(b.varName);
    }
  };

  boost::unordered_flat_map<Key, Value, KeyHash, KeyEqual> entries;
};

}  // namespace memory_engine
