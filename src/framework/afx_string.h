// The framework's narrow string: reference-counted, copied on write, UTF-8.
#pragma once

#include <memory>
#include <string>

#include "platform/base/win_types.h"

class CString {
 public:
  CString() = default;
  CString(LPCSTR text) : data_(text && *text ? std::make_shared<const std::string>(text) : nullptr) {}
  CString(const std::string& text) : data_(text.empty() ? nullptr : std::make_shared<const std::string>(text)) {}

  int GetLength() const { return static_cast<int>(str().size()); }
  bool IsEmpty() const { return str().empty(); }
  void Empty() { data_.reset(); }
  // Index of the first occurrence, or -1.
  int Find(LPCSTR sub, int start = 0) const;
  int Find(char ch, int start = 0) const;
  CString Left(int count) const;
  CString Mid(int first, int count = -1) const;

  operator LPCSTR() const { return str().c_str(); }
  LPCSTR GetString() const { return str().c_str(); }
  const std::string& str() const;

  CString& operator=(LPCSTR text) { return *this = CString(text); }
  CString& operator+=(const CString& other);
  friend CString operator+(const CString& a, const CString& b) { return CString(a.str() + b.str()); }
  friend bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
  friend bool operator==(const CString& a, LPCSTR b) { return a.str() == (b ? b : ""); }

  // How many strings share this one's buffer (for tests of the sharing).
  long ShareCount() const { return data_ ? data_.use_count() : 0; }

 private:
  std::shared_ptr<const std::string> data_;
};
