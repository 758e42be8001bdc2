// A BSTR made from UTF-8 text and freed at the end of its scope, for the
// length of a call into COM.
#pragma once

#include <string>

#include "win32/text_encoding.h"
#include "win32/windows_api.h"

namespace win32 {

class Bstr {
 public:
  explicit Bstr(const std::string& utf8) : text_(::SysAllocString(Utf16(utf8).c_str())) {}
  ~Bstr() { ::SysFreeString(text_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR get() const { return text_; }

 private:
  BSTR text_;
};

}  // namespace win32
