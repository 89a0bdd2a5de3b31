/*
 * Words an object id for people, keeping the number so equal names stay distinguishable.
 */
#include "sim/object_names.h"

namespace sim {

std::string ObjectNames::Label(ObjectId id) const {
  if (id == 0) {
    return "engine";
  }
  const std::string name = NameOf(id);
  return name.empty() ? "#" + std::to_string(id) : name + " #" + std::to_string(id);
}

}  // namespace sim
