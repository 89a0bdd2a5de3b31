// "Did you mean ...?" for a misspelt key or name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sim {

// The candidate closest to the text by edit distance (ignoring case), when it
// is close enough to be a likely slip; otherwise "".
std::string Nearest(std::string_view text, const std::vector<std::string>& candidates);

// "; did you mean \"x\"?" or "".
std::string DidYouMean(std::string_view text, const std::vector<std::string>& candidates);

}  // namespace sim
