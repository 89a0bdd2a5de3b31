// Whether what a script sends reaches a receiver along the level's links:
// the lint and a run's account of a failed expectation both ask it.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ascii_case.h"
#include "sim/catalog/script_catalog.h"
#include "sim/level/level.h"

namespace sim {

// Whether `send`, made by a script on `from`, carries `message` to `to`
// along one of `links` of its flavor. A timer to the script itself reaches
// no other object.
inline bool SendReaches(const SendUse& send, const std::string& message, const std::string& from, const std::string& to,
                        const std::vector<LinkDecl>& links) {
  if (send.route == SendRoute::TimerToItself || !EqualNoCase(send.message, message)) {
    return false;
  }
  return std::any_of(links.begin(), links.end(), [&](const LinkDecl& link) {
    return EqualNoCase(link.flavor.value, send.flavor) && EqualNoCase(link.from.value, from) &&
           EqualNoCase(link.to.value, to);
  });
}

}  // namespace sim
