// Web addresses (http and https): the only pages shown, handed over to the
// game window or given to the user's browser. Pages are outside input, and a
// local file's or a data: URL's text must not count as a server's address.
#pragma once

#include <string_view>

namespace browser {

// The scheme is compared without regard to case, as URLs allow.
inline bool IsWebAddress(std::string_view url) {
  auto startsWith = [url](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != prefix[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

}  // namespace browser
