// Whether a link's data matches a data text over a length, worked out afresh
// from the rules of link data, to check the module's matching against.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// text and linkData: std::nullopt for none. length: how many bytes to
// compare; -1, like any other negative, the whole text with its end.
bool ModelLinkDataMatches(const std::optional<std::string>& text, std::int32_t length,
                          const std::optional<std::string>& linkData);
