// The dialog manager: windows from templates, dialog units, the default
// dialog procedure, keyboard navigation and the default push button.
#include "platform/user/dialog_manager.h"

#include <algorithm>
#include <cstring>

#include "platform/user/builtin_classes.h"
#include "platform/user/window.h"

namespace user {

// Creates dialogs from templates and gives them their default behaviour.
// CreateDialogIndirectParamA parks a DialogState in PendingDialog, and DialogClassProc moves it
// into the new window at WM_NCCREATE; from then on the window owns it. DefDlgProcA offers a
// message to the dialog's own procedure before it applies a default, and IsDialogMessageA turns
// navigation keys into dialog messages before normal dispatch. FixDefaultButton keeps the default
// look in step with the focus. EndDialog only records the result and hides the window, and
// IsDialogEnded lets a waiting loop see that.
struct DialogState {
  DLGPROC proc = nullptr;
  bool ended = false;
  INT_PTR result = 0;
  HFONT font = nullptr;
  SIZE baseUnits{6, 13};
  int defaultId = IDOK;
};

// Defined here because the window's owning pointer to DialogState needs the complete type to
// destroy it.
Window::Window() = default;
Window::~Window() = default;

namespace {

// Fills the high word of the DM_GETDEFID answer, so a reader can tell a real id, even 0, from no
// answer.
constexpr WORD DC_HASDEFID = 0x534B;

// Carries one state from the creation call to the window procedure, which has no other way to
// receive it. It is filled just before CreateWindowExA and has to be empty again afterwards.
std::unique_ptr<DialogState>& PendingDialog() {
  static std::unique_ptr<DialogState> pending;
  return pending;
}

// The window keeps ownership, so the pointer dies with it and should be fetched again after a
// message that could destroy the dialog.
DialogState* StateOf(HWND hwnd) {
  Window* w = Find(hwnd);
  return w ? w->dialog.get() : nullptr;
}

int MulDivRounded(int value, int numerator, int denominator) {
  // The wide product cannot overflow, and halves round away from zero: 7 * 6 / 4 is 10.5 and gives
  // 11, and -7 gives -11.
  long long v = static_cast<long long>(value) * numerator;
  return static_cast<int>(v >= 0 ? (v + denominator / 2) / denominator : -((-v + denominator / 2) / denominator));
}

// Four horizontal units make one base width and eight vertical units one base height: with 6 x 13,
// a 50 x 14 button is 75 x 23 pixels. Sizes are rounded apart from positions, so equal template
// sizes stay equal wherever the controls stand.
RECT ToPixels(SIZE units, short x, short y, short cx, short cy) {
  int left = MulDivRounded(x, units.cx, 4);
  int top = MulDivRounded(y, units.cy, 8);
  return {left, top, left + MulDivRounded(cx, units.cx, 4), top + MulDivRounded(cy, units.cy, 8)};
}

bool IsPushButton(HWND hwnd) {
  return (SendMessageA(hwnd, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The dialog manager moves the default look to a push button that takes the
// focus, and back to the dialog's default id when the focus leaves buttons.
void FixDefaultButton(HWND dialog, HWND newFocus) {
  DialogState* state = StateOf(dialog);
  if (!state) return;
  HWND current = nullptr;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (SendMessageA(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) current = child;
  // A focused push button takes the default look; with the focus elsewhere it returns to the
  // button with the default id. The stored id itself does not change.
  HWND next = newFocus && IsPushButton(newFocus) ? newFocus : GetDlgItem(dialog, state->defaultId);
  if (next && !IsPushButton(next)) next = nullptr;
  if (current == next) return;
  // The old button is demoted before the new one is promoted, so two buttons do not show the
  // default look at once.
  if (current) SendMessageA(current, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  if (next) SendMessageA(next, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void FocusControl(HWND dialog, HWND control) {
  if (!control) return;
  FixDefaultButton(dialog, control);
  SetFocus(control);
}

}  // namespace

SIZE DialogBaseUnits(const DialogTemplate& t) {
  int points = t.pointSize ? t.pointSize : 8;
  // The platform's dialog font measures 6 x 13 at 8 points; scale from it.
  return {(points * 3 + 2) / 4, (points * 13 + 4) / 8};
}

LRESULT DialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    if (Window* w = Find(hwnd); w && !w->dialog) {
      // A dialog-class window made without a template gets an empty state, so the default id and
      // the other dialog defaults work there too.
      w->dialog = PendingDialog() ? std::move(PendingDialog()) : std::make_unique<DialogState>();
    }
  }
  return DefDlgProcA(hwnd, message, wParam, lParam);
}

}  // namespace user

using user::DialogState;
using user::Find;
using user::Window;

HWND CreateDialogIndirectParamA(HINSTANCE instance, const user::DialogTemplate* t, HWND parent, DLGPROC dialogProc,
                                LPARAM initParam) {
  if (!t) return nullptr;
  auto state = std::make_unique<DialogState>();
  state->proc = dialogProc;
  state->baseUnits = user::DialogBaseUnits(*t);
  if (t->style & DS_SETFONT) {
    LOGFONTA font;
    // A negative height asks for the character height without internal leading. At 96 dots per
    // inch, 8 points give (768 + 36) / 72 = 11, so -11.
    font.lfHeight = -((t->pointSize * 96 + 36) / 72);
    font.lfWeight = t->weight ? t->weight : FW_NORMAL;
    font.lfItalic = t->italic;
    font.lfCharSet = t->charset;
    std::strncpy(font.lfFaceName, t->typeface.c_str(), LF_FACESIZE - 1);
    state->font = CreateFontIndirectA(&font);
  }
  // Units and font are copied out because the state is moved away below, and the controls still
  // need both.
  SIZE units = state->baseUnits;
  HFONT font = state->font;

  // The dialog stays hidden while its controls are created and WM_INITDIALOG runs; the template's
  // WS_VISIBLE is honoured at the end.
  DWORD style = t->style & ~WS_VISIBLE;
  RECT client = user::ToPixels(units, t->x, t->y, t->cx, t->cy);
  // A window that is neither child nor popup gets a caption, so the frame is measured with one;
  // otherwise the client area would come out smaller than the template asks.
  DWORD effective = (style & (WS_CHILD | WS_POPUP)) ? style : (style | WS_CAPTION);
  RECT insets = user::FrameInsets(effective, t->exStyle);
  int width = (client.right - client.left) + insets.left + insets.right;
  int height = (client.bottom - client.top) + insets.top + insets.bottom;
  int x = client.left;
  int y = client.top;
  if (Window* p = Find(parent); p && !(style & DS_ABSALIGN)) {
    POINT o = user::ClientOriginOnScreen(*p);
    x += o.x;
    y += o.y;
  }
  if (style & DS_CENTER) {
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // The whole window, frame included, is centred, replacing the template's position: 400 wide in
    // a work area of 1920 starts 760 from its left edge.
    x = work.left + ((work.right - work.left) - width) / 2;
    y = work.top + ((work.bottom - work.top) - height) / 2;
  }

  user::PendingDialog() = std::move(state);
  LPCSTR className = t->windowClass.empty() ? "#32770" : t->windowClass.c_str();
  HWND dialog = CreateWindowExA(t->exStyle, className, t->title.c_str(), style, x, y, width, height, parent, nullptr,
                                instance, reinterpret_cast<LPVOID>(initParam));
  // A template with a class of its own, or a creation that failed early, can leave the state
  // unclaimed; the next dialog would then take it over.
  user::PendingDialog().reset();
  if (!dialog) {
    if (font) DeleteObject(font);
    return nullptr;
  }
  if (font) SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  for (const user::DialogItemTemplate& item : t->items) {
    RECT r = user::ToPixels(units, item.x, item.y, item.cx, item.cy);
    HWND control = CreateWindowExA(item.exStyle | WS_EX_NOPARENTNOTIFY, item.windowClass.c_str(), item.title.c_str(),
                                   item.style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top, dialog,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance, nullptr);
    if (!control) {
      // Destroying the dialog takes the controls made so far with it, and WM_NCDESTROY releases
      // the font.
      DestroyWindow(dialog);
      return nullptr;
    }
    if (font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (item.style & BS_DEFPUSHBUTTON && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      if (DialogState* s = user::StateOf(dialog)) s->defaultId = static_cast<int>(item.id);
  }

  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  // Sent once all the controls exist, so the handler can reach them. A zero answer means that the
  // handler has dealt with the focus itself.
  LRESULT setFocus = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
  if (!Find(dialog)) return nullptr;
  if (setFocus) {
    // The first tab stop is looked up again, because the handler may have disabled, hidden or
    // removed the earlier one.
    HWND focus = GetNextDlgTabItem(dialog, nullptr, FALSE);
    // Remembered even when the dialog is not active yet, so that its later activation puts the
    // focus here.
    if (Window* w = Find(dialog)) w->lastFocus = focus;
    user::FixDefaultButton(dialog, focus);
    if (GetActiveWindow() == dialog) SetFocus(focus);
  }
  if ((t->style & WS_VISIBLE) && Find(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
  return Find(dialog) ? dialog : nullptr;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState* state = user::StateOf(dialog);
  if (!state) return FALSE;
  state->ended = true;
  state->result = result;
  Window* w = Find(dialog);
  // The owner is enabled before the dialog is hidden; a disabled owner could not take the
  // activation, which would pass to some other window.
  if (w->owner) EnableWindow(w->owner, TRUE);
  SetWindowPos(dialog, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  return TRUE;
}

bool IsDialogEnded(HWND dialog, INT_PTR* result) {
  DialogState* state = user::StateOf(dialog);
  // A destroyed dialog counts as ended, so a loop waiting on it stops; the result is then left as
  // the caller set it.
  if (!state) return true;
  if (result) *result = state->result;
  return state->ended;
}

LRESULT DefDlgProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  if (DialogState* state = w->dialog.get(); state && state->proc) {
    INT_PTR handled = state->proc(hwnd, message, wParam, lParam);
    if (handled) {
      switch (message) {
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case WM_QUERYDRAGICON:
        case WM_INITDIALOG:
          // For these messages the procedure's return value is itself the answer, such as a brush.
          // For the others it only says "handled", and the answer is in DWLP_MSGRESULT.
          return handled;
        default:
          return Find(hwnd) ? GetWindowLongPtrA(hwnd, DWLP_MSGRESULT) : 0;
      }
    }
    // The dialog procedure may have destroyed the window even though it returned zero.
    if (!(w = Find(hwnd))) return 0;
  }
  DialogState* state = w->dialog.get();
  switch (message) {
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) {
        // The control that last had the focus is preferred if it still exists inside this dialog;
        // otherwise the first usable tab stop is taken.
        HWND focus = IsWindow(w->lastFocus) && IsChild(hwnd, w->lastFocus) ? w->lastFocus
                                                                            : GetNextDlgTabItem(hwnd, nullptr, FALSE);
        // With no usable control the dialog takes the focus itself, so keys still reach it.
        user::FocusControl(hwnd, focus ? focus : hwnd);
      }
      return 0;
    case WM_SETFOCUS: {
      HWND focus = IsWindow(w->lastFocus) && IsChild(hwnd, w->lastFocus) ? w->lastFocus
                                                                          : GetNextDlgTabItem(hwnd, nullptr, FALSE);
      if (focus) user::FocusControl(hwnd, focus);
      return 0;
    }
    case WM_CLOSE:
      // Closing becomes a cancel command, so the dialog procedure decides how to end; the general
      // default would destroy the window without a result. It is posted, so it runs after the
      // current message.
      PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
      return 0;
    case WM_NEXTDLGCTL: {
      // A nonzero lParam makes wParam the window to focus; otherwise wParam is the direction,
      // nonzero for backwards.
      HWND next = lParam ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(hwnd, GetFocus(), wParam ? TRUE : FALSE);
      if (next) {
        w->lastFocus = next;
        user::FocusControl(hwnd, next);
      }
      return 0;
    }
    case DM_GETDEFID: return state ? MAKELONG(static_cast<WORD>(state->defaultId), user::DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (state) state->defaultId = static_cast<int>(wParam);
      return TRUE;
    case WM_SETFONT:
      if (state) state->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT: return state ? reinterpret_cast<LRESULT>(state->font) : 0;
    case WM_NCDESTROY:
      if (state && state->font) {
        DeleteObject(state->font);
        // Cleared so that the deleted handle cannot be used or deleted again through the state.
        state->font = nullptr;
      }
      return DefWindowProcA(hwnd, message, wParam, lParam);
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  Window* d = Find(dialog);
  if (!d || d->children.empty()) return nullptr;
  std::vector<HWND> order = d->children;
  if (previous) std::reverse(order.begin(), order.end());
  std::size_t start = 0;
  if (control) {
    auto it = std::find(order.begin(), order.end(), control);
    // The search starts just after the given control and wraps round, so that control is tried
    // last: from index 2 of 4 the order is 3, 0, 1, 2. A control that is not a direct child starts
    // it at 0.
    start = it == order.end() ? 0 : static_cast<std::size_t>(it - order.begin()) + 1;
  }
  for (std::size_t i = 0; i < order.size(); ++i) {
    HWND candidate = order[(start + i) % order.size()];
    Window* c = Find(candidate);
    if (c && (c->style & WS_TABSTOP) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) return candidate;
  }
  // With no usable tab stop the focus can stay where it is; the result is null if the search began
  // without a control.
  return control;
}

BOOL IsDialogMessageA(HWND dialog, MSG* msg) {
  if (!msg || !Find(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  // The control is asked first, so one that needs Tab or raw keys for itself can keep them from
  // the navigation below.
  LRESULT code = SendMessageA(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
  if (msg->message == WM_KEYDOWN && !(code & DLGC_WANTMESSAGE)) {
    switch (msg->wParam) {
      case VK_TAB:
        if (code & DLGC_WANTTAB) break;
        SendMessageA(dialog, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
        return TRUE;
      case VK_LEFT:
      case VK_UP:
      case VK_RIGHT:
      case VK_DOWN:
        if (code & DLGC_WANTARROWS) break;
        return TRUE;
      case VK_ESCAPE:
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return TRUE;
      case VK_RETURN: {
        int id = IDOK;
        HWND focus = GetFocus();
        // Enter presses the focused push button. From other controls it goes to the default id,
        // asked for by message so that the dialog procedure can supply its own.
        if (focus && IsChild(dialog, focus) && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
          id = GetDlgCtrlID(focus);
        } else {
          LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
          if (HIWORD(static_cast<DWORD_PTR>(def)) == user::DC_HASDEFID) id = LOWORD(static_cast<DWORD_PTR>(def));
        }
        HWND button = GetDlgItem(dialog, id);
        // A disabled button swallows the key, so Enter cannot trigger a command that the dialog
        // has turned off.
        if (button && !IsWindowEnabled(button)) return TRUE;
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
        return TRUE;
      }
      default:
        break;
    }
  }
  TranslateMessage(msg);
  DispatchMessageA(msg);
  // TRUE means that the message is already dispatched, so the caller's loop must not dispatch it
  // again.
  return TRUE;
}

// Width and height are converted rather than the far edges, to match how the controls are placed.
// With a base width of 6, left 3 and right 6 become 5 and 10, while converting 6 directly would
// give 9.
BOOL MapDialogRect(HWND dialog, RECT* rect) {
  DialogState* state = user::StateOf(dialog);
  if (!state || !rect) return FALSE;
  *rect = user::ToPixels(state->baseUnits, static_cast<short>(rect->left), static_cast<short>(rect->top),
                         static_cast<short>(rect->right - rect->left), static_cast<short>(rect->bottom - rect->top));
  return TRUE;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageA(GetDlgItem(dialog, id), message, wParam, lParam);
}
