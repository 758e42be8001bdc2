// CoInitialize and CoUninitialize; the classes CoCreateInstance makes are the
// shell's, and it lives beside them.
#include "platform/com/com.h"

#include "platform/base/fault_points.h"

namespace {
thread_local int initCount = 0;
}

HRESULT CoInitialize(LPVOID) {
  if (fault::CallFails(fault::Point::ComInitialize)) return E_FAIL;
  return initCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
  if (initCount > 0) --initCount;
}

namespace com {
bool ThreadInitialized() { return initCount > 0; }
}  // namespace com
