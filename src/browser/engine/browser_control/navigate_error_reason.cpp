/*
 * Turns a navigation status into words by trying the HTTP range, then a fixed table, then the
 * system's message text. The first that matches wins. A status unknown to all three still yields
 * its hex code, so the result is never empty.
 */
#include "browser/engine/browser_control/navigate_error_reason.h"

#include <array>
#include <cstdio>

namespace browser::control {
namespace {

struct Known {
  DWORD status;
  const char* words;
};
// The failures of the platform's URL moniker (its INET_E_ codes).
constexpr std::array<Known, 17> kFailures{{
    {0x800C0002, "the address is not valid"},
    {0x800C0003, "no Internet session"},
    {0x800C0004, "cannot connect to the server"},
    {0x800C0005, "the server or the page was not found"},
    {0x800C0006, "the page was not found"},
    {0x800C0007, "the server sent no data"},
    {0x800C0008, "the download failed"},
    {0x800C0009, "the server asks for a login"},
    {0x800C000A, "no valid media type"},
    {0x800C000B, "the connection timed out"},
    {0x800C000C, "the request is not valid"},
    {0x800C000D, "the address's scheme is not known"},
    {0x800C000E, "a security problem"},
    {0x800C000F, "the data cannot be loaded"},
    {0x800C0010, "the browser cannot show this kind of page"},
    {0x800C0014, "a redirect failed"},
    {0x800C0019, "the server's certificate is not valid"},
}};

std::string Hex(DWORD status) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(status));
  return text;
}

// The system's own words for an HRESULT, in the player's language.
std::string SystemWords(DWORD status) {
  // FormatMessageA allocates the buffer itself and stores its address here, so it must go back
  // through LocalFree; it stays null when the system has no text.
  char* words = nullptr;
  DWORD n = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, status, 0, reinterpret_cast<LPSTR>(&words), 0, nullptr);
  std::string text = n && words ? std::string(words, n) : std::string();
  if (words) ::LocalFree(words);
  // System messages usually end in a full stop and a line break; trimming them lets the hex code
  // follow on the same line.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
    text.pop_back();
  return text;
}

}  // namespace

std::string NavigateErrorReason(LONG status) {
  // Failure HRESULTs are negative as a LONG, so they cannot fall in this range; 404 gives "the
  // server answered HTTP 404".
  if (status >= 100 && status < 1000) return "the server answered HTTP " + std::to_string(status);
  auto code = static_cast<DWORD>(status);
  for (const Known& known : kFailures)
    if (known.status == code) return std::string(known.words) + " (" + Hex(code) + ")";
  std::string words = SystemWords(code);
  return words.empty() ? "error " + Hex(code) : words + " (" + Hex(code) + ")";
}

}  // namespace browser::control
