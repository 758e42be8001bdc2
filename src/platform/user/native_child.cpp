/*
 * Records a host widget on a window, removes a different earlier one, and places the new one in
 * top-level surface coordinates.
 */
#include "platform/user/native_child.h"

#include "platform/user/window.h"

namespace user {

void SetNativeChild(HWND hwnd, host::NativeChild* child) {
  Window* w = Find(hwnd);
  if (!w) return;
  // Setting the same child again only places it anew.
  if (w->nativeChild && w->nativeChild != child) host::CurrentHost().RemoveNativeChild(w->nativeChild);
  w->nativeChild = child;
  if (!child) return;
  Window* top = TopLevelOf(w);
  POINT origin = ClientOriginInSurface(*w);
  RECT r{origin.x, origin.y, origin.x + (w->client.right - w->client.left),
         origin.y + (w->client.bottom - w->client.top)};
  host::CurrentHost().PlaceNativeChild(top->handle, child, r, IsReallyVisible(*w));
}

}  // namespace user
