// The component object model's bones: interfaces with reference counts,
// identified by GUIDs, asked for through QueryInterface.
#pragma once

#include <atomic>
#include <cstring>

#include "platform/base/win_types.h"

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
  friend bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

// A wide string literal of the platform's character type.
#define OLESTR(text) u##text

using VARIANT_BOOL = short;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

struct IUnknown {
  virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

inline constexpr IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Dispatch interfaces are reached by their vtables here; Invoke is not used.
struct IDispatch : IUnknown {
 protected:
  ~IDispatch() = default;
};

// A reference count shared by the interfaces of one object.
class RefCount {
 public:
  ULONG AddRef() { return ++count_; }
  // True when the last reference went.
  bool Release(ULONG* remaining) {
    *remaining = --count_;
    return *remaining == 0;
  }

 private:
  std::atomic<ULONG> count_{1};
};

// An object of ours behind one or more interfaces, with one count for all
// of them; it is deleted with its last reference.
template <class... Interfaces>
class ComObject : public Interfaces... {
 public:
  ULONG AddRef() override { return count_.AddRef(); }
  ULONG Release() override {
    ULONG remaining = 0;
    if (count_.Release(&remaining)) delete this;
    return remaining;
  }

 protected:
  ComObject() = default;
  virtual ~ComObject() = default;

  // QueryInterface's answer: `match` is the interface asked for, or null
  // when the object does not have it.
  template <class Interface>
  static HRESULT Offer(void** out, Interface* match) {
    if (!out) return E_POINTER;
    *out = match;
    if (!match) return E_NOINTERFACE;
    match->AddRef();
    return S_OK;
  }

 private:
  RefCount count_;
};

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out);

namespace com {
// Whether this thread has called CoInitialize and not yet undone it.
bool ThreadInitialized();
}  // namespace com
