/*
 * Searches, slices and joins strings by byte position. An empty string has no buffer, so reads go
 * through str(), and changes build a new buffer instead of touching a shared one.
 */
#include "framework/afx_string.h"

#include <cstring>

const std::string& CString::str() const {
  // Static because a reference to it is returned.
  static const std::string empty;
  return data_ ? *data_ : empty;
}

int CString::Find(LPCSTR sub, int start) const {
  if (!sub || start < 0) return -1;
  std::size_t at = str().find(sub, static_cast<std::size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(char ch, int start) const {
  if (start < 0) return -1;
  std::size_t at = str().find(ch, static_cast<std::size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString CString::Left(int count) const {
  if (count <= 0) return CString();
  // substr stops at the end, so Left(10) of "abc" is "abc".
  return CString(str().substr(0, static_cast<std::size_t>(count)));
}

CString CString::Mid(int first, int count) const {
  if (first < 0) first = 0;
  // Beyond the end, substr would throw.
  if (static_cast<std::size_t>(first) >= str().size()) return CString();
  return CString(count < 0 ? str().substr(static_cast<std::size_t>(first))
                           : str().substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString& CString::operator+=(const CString& other) {
  // Appending nothing keeps the buffer shared.
  if (!other.IsEmpty()) *this = CString(str() + other.str());
  return *this;
}
