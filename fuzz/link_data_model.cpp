#include "fuzz/link_data_model.h"

#include <algorithm>
#include <cstddef>

namespace {

char AsciiLowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A text read as if zeros followed it without end.
char ByteAt(const std::string& text, std::size_t at) { return at < text.size() ? text[at] : '\0'; }

}  // namespace

bool ModelLinkDataMatches(const std::optional<std::string>& text, std::int32_t length,
                          const std::optional<std::string>& linkData) {
  if (!text) {
    return !linkData || linkData->empty();
  }
  if (!linkData) {
    return false;
  }
  const std::size_t compared = length < 0 ? text->size() + 1 : static_cast<std::size_t>(length);
  // Beyond the longer text and its end both read zeros, equal however far
  // the comparison goes.
  const std::size_t telling = std::min(compared, std::max(text->size(), linkData->size()) + 1);
  for (std::size_t at = 0; at < telling; ++at) {
    if (AsciiLowerCase(ByteAt(*text, at)) != AsciiLowerCase(ByteAt(*linkData, at))) {
      return false;
    }
  }
  return true;
}
