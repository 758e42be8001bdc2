// The desktop's modal services: the message box and the popup menu, each in
// a nested GTK loop that returns the answer.
#include <cstring>

#include "platform/base/messages.h"
#include "platform/host/gtk/gtk_host_impl.h"

#include <gdk/gdkx.h>

namespace host {

// "&File" becomes "_File"; a literal underscore is doubled.
std::string Mnemonic(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out += '&';
        ++i;
      } else {
        out += '_';
      }
    } else if (c == '_') {
      out += "__";
    } else if (c == '\t') {
      break;  // an accelerator's text is not shown in our menus
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

GtkWindow* OwnerWindow(GtkHost::Impl* impl, HWND owner) {
  TopWindow* w = impl->Find(owner);
  return w && w->shown ? GTK_WINDOW(w->window) : nullptr;
}

struct MenuRun {
  GMainLoop* loop = nullptr;
  UINT chosen = 0;
};

void OnItemActivate(GtkMenuItem* item, gpointer data) {
  auto* run = static_cast<MenuRun*>(data);
  run->chosen = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), "velnariquorleth-id"));
  g_main_loop_quit(run->loop);
}

gboolean QuitLater(gpointer data) {
  g_main_loop_quit(static_cast<MenuRun*>(data)->loop);
  return G_SOURCE_REMOVE;
}

// GTK deactivates the menu before it activates the chosen item: the loop
// ends a turn later, so the choice is seen.
void OnMenuDeactivate(GtkMenuShell*, gpointer data) { g_idle_add(QuitLater, data); }

// The platform's menus take a release only over an item: the release of the
// press that opened the menu, or any release elsewhere, leaves it open (GTK
// would close it).
gboolean OnMenuRelease(GtkWidget*, GdkEventButton* e, gpointer) {
  for (GtkWidget* w = gtk_get_event_widget(reinterpret_cast<GdkEvent*>(e)); w; w = gtk_widget_get_parent(w))
    if (GTK_IS_MENU_ITEM(w)) return FALSE;
  return TRUE;
}

// A button's underlined letter and its answer.
struct BoxKey {
  gunichar letter;
  int answer;
};

// The platform's message box takes a button's underlined letter without Alt,
// as long as no text field has the focus (ours has none).
gboolean OnBoxKey(GtkWidget* dialog, GdkEventKey* e, gpointer data) {
  if (e->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK)) return FALSE;
  gunichar typed = g_unichar_tolower(gdk_keyval_to_unicode(e->keyval));
  for (const BoxKey& key : *static_cast<std::vector<BoxKey>*>(data)) {
    if (typed && key.letter == typed) {
      gtk_dialog_response(GTK_DIALOG(dialog), key.answer);
      return TRUE;
    }
  }
  return FALSE;
}

// Opened from the layer's queue rather than inside a GTK event handler, the
// box would carry no user time, and the window manager may then leave the
// keyboard where it was: claim the present moment, and ask for the focus
// once the box is on the screen.
gboolean OnBoxMapped(GtkWidget* dialog, GdkEvent*, gpointer) {
  GdkWindow* window = gtk_widget_get_window(dialog);
  if (window && GDK_IS_X11_WINDOW(window))
    gtk_window_present_with_time(GTK_WINDOW(dialog), gdk_x11_get_server_time(window));
  else
    gtk_window_present(GTK_WINDOW(dialog));
  return FALSE;
}

}  // namespace

int GtkHost::MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  struct Choice {
    const char* label;
    int id;
  };
  std::vector<Choice> choices;
  switch (type & MB_TYPEMASK) {
    case MB_YESNO: choices = {{"是(_Y)", IDYES}, {"否(_N)", IDNO}}; break;
    case MB_YESNOCANCEL: choices = {{"是(_Y)", IDYES}, {"否(_N)", IDNO}, {"取消", IDCANCEL}}; break;
    case MB_OKCANCEL: choices = {{"确定", IDOK}, {"取消", IDCANCEL}}; break;
    default: choices = {{"确定", IDOK}}; break;
  }
  GtkMessageType kind = GTK_MESSAGE_OTHER;
  if (type & MB_ICONQUESTION) kind = GTK_MESSAGE_QUESTION;
  if (type & MB_ICONINFORMATION) kind = GTK_MESSAGE_INFO;
  GtkWindow* parent = OwnerWindow(impl_.get(), owner);
  GtkWidget* dialog = gtk_message_dialog_new(parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), kind,
                                             GTK_BUTTONS_NONE, "%s", ToUtf8(text).c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), ToUtf8(caption).c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), parent ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  GtkWidget* first = nullptr;
  std::vector<BoxKey> keys;
  for (const Choice& c : choices) {
    GtkWidget* button = gtk_dialog_add_button(GTK_DIALOG(dialog), c.label, c.id);
    if (!first) first = button;
    if (const char* mark = std::strchr(c.label, '_')) keys.push_back({g_unichar_tolower(g_utf8_get_char(mark + 1)), c.id});
  }
  // Enter takes the first button, as the platform's default button.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), choices.front().id);
  gtk_widget_grab_focus(first);
  g_signal_connect(dialog, "key-press-event", G_CALLBACK(OnBoxKey), &keys);
  g_signal_connect(dialog, "map-event", G_CALLBACK(OnBoxMapped), nullptr);
  gtk_widget_realize(dialog);
  if (GdkWindow* window = gtk_widget_get_window(dialog); window && GDK_IS_X11_WINDOW(window))
    gdk_x11_window_set_user_time(window, gdk_x11_get_server_time(window));
  bool hasCancel = choices.back().id == IDCANCEL || choices.size() == 1;
  int answer = 0;
  while (answer == 0) {
    int response = gtk_dialog_run(GTK_DIALOG(dialog));
    if (response > 0) {
      answer = response;
    } else if (response == GTK_RESPONSE_DELETE_EVENT || response == GTK_RESPONSE_NONE) {
      // Escape or the close box answer only a box that can be cancelled;
      // a yes/no question must be answered.
      if (hasCancel) answer = choices.size() == 1 ? IDOK : IDCANCEL;
      if (response == GTK_RESPONSE_NONE && !answer) answer = choices.back().id;  // destroyed under us
    }
  }
  gtk_widget_destroy(dialog);
  impl_->delivered = true;  // the layer looks again at what came meanwhile
  return answer;
}

UINT GtkHost::TrackPopupMenu(HWND, const std::vector<MenuItem>& items, POINT at, UINT flags, const RECT*) {
  if (items.empty()) return 0;
  // An invisible one-pixel window at the point anchors the menu's corner.
  GtkWidget* anchor = gtk_window_new(GTK_WINDOW_POPUP);
  gtk_window_move(GTK_WINDOW(anchor), at.x, at.y);
  gtk_window_resize(GTK_WINDOW(anchor), 1, 1);
  gtk_widget_realize(anchor);
  cairo_region_t* empty = cairo_region_create();
  gtk_widget_shape_combine_region(anchor, empty);
  gtk_widget_input_shape_combine_region(anchor, empty);
  cairo_region_destroy(empty);
  gtk_widget_show(anchor);

  MenuRun run;
  run.loop = g_main_loop_new(nullptr, FALSE);
  GtkWidget* menu = gtk_menu_new();
  for (const MenuItem& item : items) {
    GtkWidget* entry = nullptr;
    if (item.separator || (item.id == 0 && item.text.empty())) {
      entry = gtk_separator_menu_item_new();
    } else {
      entry = gtk_menu_item_new_with_mnemonic(Mnemonic(ToUtf8(item.text)).c_str());
      g_object_set_data(G_OBJECT(entry), "velnariquorleth-id", GUINT_TO_POINTER(item.id));
      gtk_widget_set_sensitive(entry, !item.grayed);
      g_signal_connect(entry, "activate", G_CALLBACK(OnItemActivate), &run);
    }
    gtk_widget_show(entry);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
  }
  g_signal_connect(menu, "deactivate", G_CALLBACK(OnMenuDeactivate), &run);
  g_signal_connect(menu, "button-release-event", G_CALLBACK(OnMenuRelease), &run);

  // The platform's alignment flags say which corner of the menu is at the point.
  bool right = (flags & TPM_RIGHTALIGN) != 0;
  bool bottom = (flags & TPM_BOTTOMALIGN) != 0;
  GdkGravity corner = bottom ? (right ? GDK_GRAVITY_SOUTH_EAST : GDK_GRAVITY_SOUTH_WEST)
                             : (right ? GDK_GRAVITY_NORTH_EAST : GDK_GRAVITY_NORTH_WEST);
  GdkRectangle rect{0, 0, 1, 1};
  // The layer has already taken the press that asked for the menu; GTK needs
  // one to know the pointer and keyboard it grabs.
  GdkEvent* trigger = gdk_event_new(GDK_BUTTON_PRESS);
  trigger->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(anchor)));
  // Its time starts GTK's grace period, in which the release of the button
  // that opened the menu does not dismiss it.
  trigger->button.time = gdk_x11_get_server_time(gtk_widget_get_window(anchor));
  trigger->button.button = (flags & TPM_RIGHTBUTTON) ? 3 : 1;
  trigger->button.x_root = at.x;
  trigger->button.y_root = at.y;
  gdk_event_set_device(trigger, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_menu_popup_at_rect(GTK_MENU(menu), gtk_widget_get_window(anchor), &rect, GDK_GRAVITY_NORTH_WEST, corner,
                         trigger);
  gdk_event_free(trigger);
  if (gtk_widget_get_visible(menu)) g_main_loop_run(run.loop);

  g_signal_handlers_disconnect_matched(menu, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &run);
  gtk_widget_destroy(menu);
  gtk_widget_destroy(anchor);
  // A pending idle from the deactivation must not outlive `run`.
  while (g_idle_remove_by_data(&run)) {
  }
  g_main_loop_unref(run.loop);
  impl_->delivered = true;
  return run.chosen;
}

}  // namespace host
