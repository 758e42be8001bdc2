// Update regions, WM_PAINT and the DCs of windows. Every window paints into
// its top-level window's surface; the host is shown what changed when the
// queue runs dry.
#include "platform/gdi/surface_dc.h"
#include "platform/user/window.h"

namespace user {
namespace {

RECT ClientRectInSurface(const Window& w) {
  POINT o = ClientOriginInSurface(w);
  return {o.x, o.y, o.x + (w.client.right - w.client.left), o.y + (w.client.bottom - w.client.top)};
}

// A child's rect is relative to its parent's client area. A top-level window's rect is in screen
// coordinates, but its surface starts at its own corner, hence the zero origin.
RECT WindowRectInSurface(const Window& w) {
  if (IsTopLevel(w)) return {0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
  Window* parent = Find(w.parent);
  POINT o = parent ? ClientOriginInSurface(*parent) : POINT{};
  return {w.rect.left + o.x, w.rect.top + o.y, w.rect.right + o.x, w.rect.bottom + o.y};
}

// Direct children are enough, since deeper descendants are clipped to them.
void SubtractVisibleChildren(const Window& w, gdi::Region& region) {
  for (HWND child : w.children)
    if (Window* c = Find(child); c && (c->style & WS_VISIBLE)) region.Subtract(gdi::Region(WindowRectInSurface(*c)));
}

void AddDamage(const Window& w, const gdi::Region& surfaceRegion) {
  if (Window* top = TopLevelOf(const_cast<Window*>(&w))) top->damage.Union(surfaceRegion);
}

HDC MakeDC(Window& w, const gdi::Region& visible) {
  Window* top = TopLevelOf(&w);
  if (!top || !top->surface) return nullptr;
  // The whole visible region counts as damage as soon as the DC exists, whether or not anything is
  // then drawn, so no drawing call needs to report what it touched.
  AddDamage(w, visible);
  return gdi::CreateSurfaceDC(top->surface.get(), ClientOriginInSurface(w), visible);
}

}  // namespace

// Starts from the window's own rectangle and cuts it down on the way up: each ancestor's client
// area limits it, and siblings above cover parts of it. The result is in the coordinates of the
// top-level surface.
gdi::Region VisibleRegionInSurface(const Window& w, bool clientOnly) {
  gdi::Region region(clientOnly ? ClientRectInSurface(w) : WindowRectInSurface(w));
  if (w.style & WS_CLIPCHILDREN) SubtractVisibleChildren(w, region);
  const Window* cur = &w;
  while (!IsTopLevel(*cur)) {
    Window* parent = Find(cur->parent);
    if (!parent) break;
    region.Intersect(ClientRectInSurface(*parent));
    if (cur->style & WS_CLIPSIBLINGS) {
      for (HWND sibling : parent->children) {
        // Siblings listed before this window lie above it. Stopping at the window itself leaves
        // those below it uncut.
        if (sibling == cur->handle) break;
        if (Window* s = Find(sibling); s && (s->style & WS_VISIBLE)) region.Subtract(gdi::Region(WindowRectInSurface(*s)));
      }
    }
    cur = parent;
  }
  // With the chain complete, `cur` is the top-level window, so its shape clips descendants as
  // well.
  if (cur->shape) region.Intersect(*cur->shape);
  return region;
}

void InvalidateWindow(Window& w, const gdi::Region& clientRegion, bool erase, bool children) {
  // Nothing is recorded for a window that cannot be seen, so it holds no stale region when it is
  // shown later.
  if (!IsReallyVisible(w)) return;
  gdi::Region clipped(clientRegion);
  clipped.Intersect(RECT{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top});
  // Also ends the recursion into children that the region does not touch.
  if (clipped.IsEmpty()) return;
  w.update.Union(clipped);
  if (erase) w.eraseNeeded = true;
  if (!children) return;
  for (HWND child : w.children) {
    Window* c = Find(child);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    gdi::Region inChild(clipped);
    // From this window's client coordinates to the child's. For a child at (30, 40) whose client
    // area is inset by (2, 3), the point (50, 60) becomes (18, 17).
    inChild.Offset(-(c->rect.left + c->client.left), -(c->rect.top + c->client.top));
    // A child with WS_CLIPCHILDREN is still invalidated itself, but its own children are left
    // alone.
    InvalidateWindow(*c, inChild, erase, !(c->style & WS_CLIPCHILDREN));
  }
}

// Passes true for children, so direct children are included even if this window has
// WS_CLIPCHILDREN.
void InvalidateAll(Window& w, bool erase) {
  InvalidateWindow(w, gdi::Region(RECT{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top}), erase,
                   true);
}

// Expects w.client to hold the new rectangle already, with the old one passed in.
void InvalidateResized(Window& w, const RECT& oldClient) {
  int width = w.client.right - w.client.left, height = w.client.bottom - w.client.top;
  int oldWidth = oldClient.right - oldClient.left, oldHeight = oldClient.bottom - oldClient.top;
  UINT classStyle = w.windowClass ? w.windowClass->style : 0;
  bool whole = (w.client.left != oldClient.left || w.client.top != oldClient.top) ||
               ((classStyle & CS_HREDRAW) && width != oldWidth) || ((classStyle & CS_VREDRAW) && height != oldHeight);
  // A moved client origin, or a class that redraws on this change of size, makes all old pixels
  // stale.
  if (whole) return InvalidateAll(w, true);
  // Otherwise only the newly exposed part is painted. Growing from 100x50 to 120x60 leaves a strip
  // 20 wide on the right and one 10 high at the bottom; shrinking leaves nothing.
  gdi::Region shown(RECT{0, 0, width, height});
  shown.Subtract(gdi::Region(RECT{0, 0, oldWidth, oldHeight}));
  InvalidateWindow(w, shown, true, true);
}

namespace {

HWND FirstToPaint(HWND hwnd) {
  Window* w = Find(hwnd);
  // A minimised top-level window is considered only for its own pending paint; its children are
  // never reached.
  if (!w || !(w->style & WS_VISIBLE) || (IsTopLevel(*w) && (w->style & WS_MINIMIZE) && !w->paintInternal &&
                                         w->update.IsEmpty()))
    return nullptr;
  // An internal paint request counts even when the update region is empty.
  if (!w->update.IsEmpty() || w->paintInternal) return hwnd;
  for (HWND child : w->children)
    if (HWND found = FirstToPaint(child)) return found;
  return nullptr;
}

}  // namespace

// Parents before children, top-level windows in z-order.
HWND NextWindowToPaint() {
  for (HWND top : TheDesktop().topLevels)
    if (HWND found = FirstToPaint(top)) return found;
  return nullptr;
}

void PresentPendingDamage() {
  for (HWND top : TheDesktop().topLevels) {
    Window* w = Find(top);
    // Without a surface the damage stays recorded for a later call.
    if (!w || w->damage.IsEmpty() || !w->surface) continue;
    gdi::Region damage = std::move(w->damage);
    // A moved-from region has no promised content, so it is made empty explicitly. This comes
    // before Present, so damage added during that call is not lost.
    w->damage = gdi::Region();
    // Damage of a hidden window is dropped here, not saved.
    if (w->style & WS_VISIBLE) host::CurrentHost().Present(top, *w->surface, damage);
  }
}

}  // namespace user

using user::Find;
using user::Window;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  // A null rectangle means the whole client area.
  gdi::Region region(rect ? *rect : RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top});
  user::InvalidateWindow(*w, region, erase != FALSE, !(w->style & WS_CLIPCHILDREN));
  return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  if (!region) return InvalidateRect(hwnd, nullptr, erase);
  const gdi::Region* value = gdi::RegionOf(region);
  // A handle that names no region fails; it does not fall back to the whole window.
  if (!value) return FALSE;
  user::InvalidateWindow(*w, *value, erase != FALSE, !(w->style & WS_CLIPCHILDREN));
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  if (rect)
    w->update.Subtract(gdi::Region(*rect));
  else
    w->update.Clear();
  // The erase request must outlive a partial validation, because the area left over still needs
  // its background.
  if (w->update.IsEmpty()) w->eraseNeeded = false;
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  gdi::Region area(rect ? *rect : RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top});
  // A valid region takes the place of the rectangle; the two are not combined.
  if (region && gdi::RegionOf(region)) area = *gdi::RegionOf(region);
  // RDW_ALLCHILDREN wins over RDW_NOCHILDREN; with neither, WS_CLIPCHILDREN decides.
  bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
  if (flags & RDW_INVALIDATE) user::InvalidateWindow(*w, area, (flags & RDW_ERASE) != 0, children);
  if (flags & RDW_INTERNALPAINT) w->paintInternal = true;
  if (flags & RDW_VALIDATE) w->update.Subtract(area);
  // Comes last, so the painting covers the area just invalidated.
  if (flags & RDW_UPDATENOW) UpdateWindow(hwnd);
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  // WM_PAINT goes straight to the procedure, ahead of anything queued.
  if (!w->update.IsEmpty() && user::IsReallyVisible(*w)) user::Send(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  // Gives the bounding box, in client coordinates. It has to be asked before BeginPaint, which
  // empties the region.
  if (rect) *rect = w->update.Bounds();
  return w->update.IsEmpty() ? FALSE : TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  Window* w = Find(hwnd);
  if (!w || !paint) return nullptr;
  *paint = {};
  // Taking the region out is what validates the window; otherwise the queue would find WM_PAINT
  // again.
  gdi::Region update = std::move(w->update);
  w->update = gdi::Region();
  w->paintInternal = false;
  bool erase = w->eraseNeeded;
  w->eraseNeeded = false;
  gdi::Region visible = user::VisibleRegionInSurface(*w, true);
  POINT origin = user::ClientOriginInSurface(*w);
  gdi::Region updateInSurface(update);
  // The update region is in client coordinates and must be moved into the surface's before the two
  // are intersected. rcPaint below stays in client coordinates.
  updateInSurface.Offset(origin.x, origin.y);
  visible.Intersect(updateInSurface);
  HDC hdc = user::MakeDC(*w, visible);
  paint->hdc = hdc;
  paint->rcPaint = update.Bounds();
  paint->fErase = TRUE;
  // The background is erased through the same clipped DC, and a nonzero answer means the procedure
  // has done it.
  if (erase && hdc) paint->fErase = user::Send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
  return hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
  // The pixels are already in the surface, so only the DC is left to delete. The host sees them at
  // the next PresentPendingDamage.
  if (paint && paint->hdc) DeleteDC(paint->hdc);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  if (!hwnd) {
    // The screen has no surface here. A shared 1x1 surface with an empty visible region still
    // gives callers a DC, but drawing on it shows nowhere.
    static gdi::Surface screen(1, 1);
    return gdi::CreateSurfaceDC(&screen, {0, 0}, gdi::Region());
  }
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  return user::MakeDC(*w, user::VisibleRegionInSurface(*w, true));
}

// GetDC makes a new DC each time, so releasing one deletes it.
int ReleaseDC(HWND, HDC hdc) { return hdc && DeleteDC(hdc) ? 1 : 0; }
