// GDK events of our windows into the layer's input queue, in screen pixels
// with the event's own time, and the desktop's requests (close, iconify,
// restore, activation).
#include "platform/host/layer_port.h"
#include "platform/host/gtk/gtk_host_impl.h"

#include <gdk/gdkkeysyms.h>

namespace host {
namespace {

using port::Button;

// The cast drops the fraction: 10.9 becomes 10.
POINT RootPoint(double x, double y) { return {static_cast<LONG>(x), static_cast<LONG>(y)}; }

// Keys belong to an engine's widget while it has GTK's focus (a click into
// the page gives it); otherwise to the layer.
bool NativeHasFocus(TopWindow* w) { return gtk_window_get_focus(GTK_WINDOW(w->window)) != nullptr; }

// As in the other handlers that pass something to the layer, `delivered` is set after the port
// call. TRUE ends GTK's own handling of the event.
gboolean OnMotion(GtkWidget*, GdkEventMotion* e, gpointer data) {
  auto* w = static_cast<TopWindow*>(data);
  port::PointerMoved(RootPoint(e->x_root, e->y_root), e->time);
  w->impl->delivered = true;
  return TRUE;
}

// For any other button number `out` is left unset, and OnButton hands the event back to GTK.
bool ButtonOf(guint number, Button* out) {
  switch (number) {
    case 1: *out = Button::Left; return true;
    case 2: *out = Button::Middle; return true;
    case 3: *out = Button::Right; return true;
    default: return false;
  }
}

// GDK reports a double click as press, release, press, an extra double-press event, release.
// Swallowing the extra one leaves the layer exactly two presses to count.
gboolean OnButton(GtkWidget*, GdkEventButton* e, gpointer data) {
  auto* w = static_cast<TopWindow*>(data);
  // The layer finds double clicks itself, from the presses.
  if (e->type != GDK_BUTTON_PRESS && e->type != GDK_BUTTON_RELEASE) return TRUE;
  Button button;
  if (!ButtonOf(e->button, &button)) return FALSE;
  bool down = e->type == GDK_BUTTON_PRESS;
  if (down) SyncPlace(w);
  // A press on our surface takes the keyboard back from an engine's widget.
  if (down && NativeHasFocus(w)) gtk_window_set_focus(GTK_WINDOW(w->window), nullptr);
  port::ButtonChanged(button, down, RootPoint(e->x_root, e->y_root), e->time);
  w->impl->delivered = true;
  return TRUE;
}

// A real leave is passed on as a move to the crossing's own point, since no motion event of this
// window need follow to tell the layer that the pointer went.
gboolean OnLeave(GtkWidget*, GdkEventCrossing* e, gpointer data) {
  auto* w = static_cast<TopWindow*>(data);
  // Into a native child or around a grab the pointer has not left.
  if (e->detail == GDK_NOTIFY_INFERIOR || e->mode != GDK_CROSSING_NORMAL || w->impl->grabActive) return FALSE;
  port::PointerMoved(RootPoint(e->x_root, e->y_root), e->time);
  w->impl->delivered = true;
  return FALSE;
}

gboolean OnEnter(GtkWidget*, GdkEventCrossing*, gpointer data) {
  SyncPlace(static_cast<TopWindow*>(data));
  return FALSE;
}

// Serves presses and releases alike. FALSE lets GTK carry the key on to the focused widget, or
// deal with a key that has no virtual code.
gboolean OnKey(GtkWidget*, GdkEventKey* e, gpointer data) {
  auto* w = static_cast<TopWindow*>(data);
  if (NativeHasFocus(w)) return FALSE;
  // The key's own symbol, without Shift or Lock: Shift+1 is still VK '1'.
  guint keyval = e->keyval;
  // The translation runs with no modifiers but keeps the event's group, so the symbol still comes
  // from the keyboard layout in use.
  guint base = 0;
  if (gdk_keymap_translate_keyboard_state(gdk_keymap_get_for_display(gdk_display_get_default()), e->hardware_keycode,
                                          static_cast<GdkModifierType>(0), e->group, &base, nullptr, nullptr, nullptr))
    keyval = base;
  UINT vk = VirtualKeyFromKeyval(keyval);
  // Dropping the modifiers also drops Num Lock: keypad 7 then translates to KP_Home, which has no
  // code in the table. The event's own symbol, KP_7, gives 0x60 + 7 = 0x67.
  if (!vk) vk = VirtualKeyFromKeyval(e->keyval);
  if (!vk) return FALSE;
  port::KeyChanged(vk, e->type == GDK_KEY_PRESS, e->time);
  w->impl->delivered = true;
  return TRUE;
}

// TRUE keeps GTK from destroying the window, which is its default answer to this event.
gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* w = static_cast<TopWindow*>(data);
  port::CloseRequested(w->hwnd);
  w->impl->delivered = true;
  return TRUE;  // the layer decides
}

// Only changes that we did not ask for are the desktop's requests.
gboolean OnWindowState(GtkWidget*, GdkEventWindowState* e, gpointer data) {
  auto* w = static_cast<TopWindow*>(data);
  // State changes that come with hiding or withdrawing a window are no request of the desktop's.
  if (!w->shown || w->state.show == ShowState::Hidden || (e->new_window_state & GDK_WINDOW_STATE_WITHDRAWN))
    return FALSE;
  if (e->changed_mask & GDK_WINDOW_STATE_ICONIFIED) {
    bool iconified = (e->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    // The flag is brought up to date before the layer is told, so a state is reported once: a
    // minimize by the desktop finds false, stores true and sends Minimized, and a further event
    // with the same state finds them equal.
    if (iconified != w->askedIconified) {
      w->askedIconified = iconified;
      port::ShowStateRequested(w->hwnd, iconified ? ShowState::Minimized : ShowState::Normal);
      w->impl->delivered = true;
    }
  }
  if (e->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) {
    bool maximized = (e->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    // While the window is iconified a change of the maximized bit is not passed on, as Maximized
    // or Normal would ask the layer to bring a minimized window back. If one event ends the
    // iconified state and sets the maximized one, Normal goes first and Maximized second, so the
    // latter stands.
    if (maximized != w->askedMaximized && !(e->new_window_state & GDK_WINDOW_STATE_ICONIFIED)) {
      w->askedMaximized = maximized;
      port::ShowStateRequested(w->hwnd, maximized ? ShowState::Maximized : ShowState::Normal);
      w->impl->delivered = true;
    }
  }
  return FALSE;
}

// Serves focus-in and focus-out, told apart by `in`. FALSE lets GtkWindow's own handler run too,
// which keeps GTK's record of the focus.
gboolean OnFocus(GtkWidget*, GdkEventFocus* e, gpointer data) {
  auto* w = static_cast<TopWindow*>(data);
  port::ActivationChanged(w->hwnd, e->in != 0);
  w->impl->delivered = true;
  return FALSE;
}

}  // namespace

// Returns 0 for a symbol without a virtual code, which OnKey relies on for its second try. Letters
// of either case give the capital's code: GDK_KEY_c becomes 'A' + 2 = 'C'.
UINT VirtualKeyFromKeyval(guint keyval) {
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return 'A' + (keyval - GDK_KEY_a);
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return 'A' + (keyval - GDK_KEY_A);
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return '0' + (keyval - GDK_KEY_0);
  if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) return 0x60 + (keyval - GDK_KEY_KP_0);  // VK_NUMPAD0..9
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) return VK_F1 + (keyval - GDK_KEY_F1);
  switch (keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter: return VK_RETURN;
    case GDK_KEY_Escape: return VK_ESCAPE;
    // Shift+Tab commonly arrives as ISO_Left_Tab, so both count as Tab.
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab: return VK_TAB;
    case GDK_KEY_space: return VK_SPACE;
    case GDK_KEY_BackSpace: return VK_BACK;
    case GDK_KEY_Left: return VK_LEFT;
    case GDK_KEY_Up: return VK_UP;
    case GDK_KEY_Right: return VK_RIGHT;
    case GDK_KEY_Down: return VK_DOWN;
    // Left and right modifiers share one code, so the layer cannot tell the sides apart.
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R: return VK_SHIFT;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R: return VK_CONTROL;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
    case GDK_KEY_Meta_L:
    case GDK_KEY_Meta_R: return VK_MENU;
    default: return 0;
  }
}

// The handlers get `w` as a bare pointer, so it must outlive the widget's signals or be
// disconnected first.
void ConnectInput(TopWindow* w) {
  // GDK delivers just the kinds of event in a window's mask, so a handler for a new kind needs its
  // bit here as well as its signal below.
  gtk_widget_add_events(w->window, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                       GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_ENTER_NOTIFY_MASK |
                                       GDK_FOCUS_CHANGE_MASK | GDK_STRUCTURE_MASK);
  g_signal_connect(w->window, "motion-notify-event", G_CALLBACK(OnMotion), w);
  g_signal_connect(w->window, "button-press-event", G_CALLBACK(OnButton), w);
  g_signal_connect(w->window, "button-release-event", G_CALLBACK(OnButton), w);
  g_signal_connect(w->window, "leave-notify-event", G_CALLBACK(OnLeave), w);
  g_signal_connect(w->window, "enter-notify-event", G_CALLBACK(OnEnter), w);
  g_signal_connect(w->window, "key-press-event", G_CALLBACK(OnKey), w);
  g_signal_connect(w->window, "key-release-event", G_CALLBACK(OnKey), w);
  g_signal_connect(w->window, "delete-event", G_CALLBACK(OnDelete), w);
  g_signal_connect(w->window, "window-state-event", G_CALLBACK(OnWindowState), w);
  g_signal_connect(w->window, "focus-in-event", G_CALLBACK(OnFocus), w);
  g_signal_connect(w->window, "focus-out-event", G_CALLBACK(OnFocus), w);
}

}  // namespace host
