// Property values by object and property name, the name's letter case aside.
// A lookup, or setting a value already there, allocates nothing for the key.
#pragma once

#include <boost/unordered/unordered_flat_map.hpp>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/services.h"
#include "memory_engine/value.h"

namespace memory_engine {

class PropertyTable {
public:
  // Null when the object has no such property; valid until the next change.
  const Value* Find(ObjectId object, const char* name) const;
  void Set(ObjectId object, const char* name, Value value);
  void Remove(ObjectId object, const char* name);

private:
  struct Key {
    ObjectId object;
    std::string name;
  };
  // What a lookup builds in place of a Key.
  struct KeyView {
    ObjectId object;
    std::string_view name;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const Key& key) const { return Of(KeyView{key.object, key.name}); }
    std::size_t operator()(const KeyView& key) const { return Of(key); }
    static std::size_t Of(const KeyView& key);
  };
  struct KeyEqual {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return Same(KeyView{a.object, a.name}, KeyView{b.object, b.name});
    }
    static bool Same(const KeyView& a, const KeyView& b);
  };

  boost::unordered_flat_map<Key, Value, KeyHash, KeyEqual> entries;
};

}  // namespace memory_engine
