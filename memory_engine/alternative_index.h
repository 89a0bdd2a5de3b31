// Where a type stands among a variant's alternatives, known at compile time
// (std::variant tells only a value's index at run time).
#pragma once

#include <cstddef>
#include <type_traits>
#include <variant>

namespace memory_engine {

template <class Alternative, class... Alternatives>
constexpr std::size_t IndexIn(const std::variant<Alternatives...>* /*variant*/) {
  constexpr bool matches[] = {std::is_same_v<Alternative, Alternatives>...};
  std::size_t index = 0;
  while (!matches[index]) {
    ++index;
  }
  return index;
}

template <class Alternative, class Variant>
constexpr std::size_t kAlternativeIndex = IndexIn<Alternative>(static_cast<const Variant*>(nullptr));

}  // namespace memory_engine
