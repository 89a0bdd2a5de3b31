// Link data that a script choosing its links by number can choose: the number written plainly ("%d").
#pragma once

#include <string>

#include "sim/catalog/script_catalog.h"
#include "sim/level/level.h"

namespace sim {

// Whether the text is a 32-bit whole number in decimal written plainly:
// "3" and "-5", not "03", "+3", " 3" or "-0".
bool IsPlainNumber(const std::string& data);

// What a designer probably meant by link data that is no plain number
// ("03", "+1", " 3"): "" when it does not read as a number at all.
std::string PlainFormOf(const std::string& data);

// Whether the script passes messages along the link it reads through `use`:
// every such link, but where it picks them by number only those whose data
// is a plain number.
bool Selectable(const LinkUse& use, const LinkDecl& link);

}  // namespace sim
