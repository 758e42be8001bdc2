// The predefined push-button control: pressing with the mouse or the space
// bar, BN_CLICKED to the parent, owner drawing through WM_DRAWITEM.
#include "platform/user/builtin_classes.h"
#include "platform/user/common_controls.h"

namespace user {
namespace {

// Implements the button control and a tooltip control that keeps its settings but shows nothing,
// and registers both together with the dialog class. A button's state lives in its window's extra
// bytes, one slot for flag bits and one for the font. Mouse and key messages change the pushed bit
// through SetPushed, and a completed press goes to Click, which updates an automatic check box and
// then notifies the parent. Painting reads the same bits, either to draw the button or to describe
// it to the parent. RegisterBuiltinClasses has to run before windows of these classes are created.
constexpr LONG_PTR kPushed = 0x4;   // BST_PUSHED
constexpr LONG_PTR kFocused = 0x8;  // BST_FOCUS
constexpr LONG_PTR kCheckMask = 0x3;
// The slots are byte offsets. Two values of 8 bytes fill the 16 extra bytes that the class
// registration asks for, so another slot needs a larger count there.
constexpr int kStateSlot = 0;
constexpr int kFontSlot = 8;

LONG_PTR State(HWND hwnd) { return GetWindowLongPtrA(hwnd, kStateSlot); }
void SetState(HWND hwnd, LONG_PTR state) { SetWindowLongPtrA(hwnd, kStateSlot, state); }
DWORD Type(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

void SetPushed(HWND hwnd, bool pushed) {
  LONG_PTR s = State(hwnd);
  // The early return keeps mouse moves during a press from repainting a button whose look has not
  // changed.
  if (((s & kPushed) != 0) == pushed) return;
  SetState(hwnd, pushed ? (s | kPushed) : (s & ~kPushed));
  InvalidateRect(hwnd, nullptr, FALSE);
}

void NotifyParent(HWND hwnd, WORD code) {
  HWND parent = GetParent(hwnd);
  if (parent)
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), code), reinterpret_cast<LPARAM>(hwnd));
}

void Click(HWND hwnd) {
  DWORD type = Type(hwnd);
  if (type == BS_AUTOCHECKBOX) {
    LONG_PTR s = State(hwnd);
    // A checked or indeterminate box becomes 0 and an unchecked one becomes 1; the pushed and
    // focus bits survive the mask.
    SetState(hwnd, (s & ~kCheckMask) | ((s & kCheckMask) ? 0 : 1));
    InvalidateRect(hwnd, nullptr, FALSE);
  }
  // The parent comes last: its handler can then read the new check state, and it may destroy the
  // button, so nothing may use the window after this call.
  NotifyParent(hwnd, BN_CLICKED);
}

void PaintOwnerDrawn(HWND hwnd, HDC hdc) {
  DRAWITEMSTRUCT item;
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  item.itemAction = ODA_DRAWENTIRE;
  LONG_PTR s = State(hwnd);
  if (s & kPushed) item.itemState |= ODS_SELECTED;
  if (s & kFocused) item.itemState |= ODS_FOCUS;
  if (!IsWindowEnabled(hwnd)) item.itemState |= ODS_DISABLED;
  item.hwndItem = hwnd;
  item.hDC = hdc;
  GetClientRect(hwnd, &item.rcItem);
  // The structure is on this stack frame, so the parent has to finish drawing within the call and
  // must not keep the pointer.
  SendMessageA(GetParent(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void PaintPushButton(HWND hwnd, HDC hdc) {
  RECT r;
  GetClientRect(hwnd, &r);
  LONG_PTR s = State(hwnd);
  bool pushed = (s & kPushed) != 0;
  bool isDefault = Type(hwnd) == BS_DEFPUSHBUTTON;
  FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
  RECT edge = r;
  if (isDefault) {
    FrameRect(hdc, &edge, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The bevel moves in by one pixel so that it does not paint over the black frame of the
    // default button.
    InflateRect(&edge, -1, -1);
  }
  if (pushed) {
    FrameRect(hdc, &edge, GetSysColorBrush(COLOR_BTNSHADOW));
  } else {
    // The light lines stop one pixel short and the dark ones run the full length, which leaves the
    // top-right and bottom-left corners dark.
    RECT line{edge.left, edge.top, edge.right - 1, edge.top + 1};
    FillRect(hdc, &line, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    line = {edge.left, edge.top, edge.left + 1, edge.bottom - 1};
    FillRect(hdc, &line, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    line = {edge.left, edge.bottom - 1, edge.right, edge.bottom};
    FillRect(hdc, &line, GetSysColorBrush(COLOR_3DDKSHADOW));
    line = {edge.right - 1, edge.top, edge.right, edge.bottom};
    FillRect(hdc, &line, GetSysColorBrush(COLOR_3DDKSHADOW));
  }
  char text[256];
  int n = GetWindowTextA(hwnd, text, sizeof text);
  if (n > 0) {
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(GetWindowLongPtrA(hwnd, kFontSlot));
    HGDIOBJ oldFont = font ? SelectObject(hdc, font) : nullptr;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    RECT t = r;
    // Only the text moves when pressed; the focus rectangle below is taken from the unshifted
    // client area.
    if (pushed) OffsetRect(&t, 1, 1);
    DrawTextA(hdc, text, n, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (oldFont) SelectObject(hdc, oldFont);
  }
  if (s & kFocused) {
    RECT f = r;
    InflateRect(&f, -3, -3);
    DrawFocusRect(hdc, &f);
  }
}

}  // namespace

LRESULT ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      // The dialog manager finds push buttons by these answers. Other types, owner-drawn ones
      // included, report plain DLGC_BUTTON, so it does not give them the default look.
      switch (Type(hwnd)) {
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        default: return DLGC_BUTTON;
      }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (hdc) {
        if (Type(hwnd) == BS_OWNERDRAW)
          PaintOwnerDrawn(hwnd, hdc);
        else
          PaintPushButton(hwnd, hdc);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    // Claims the background as erased, since PaintPushButton fills the whole client area itself;
    // erasing first would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDBLCLK:
      // Owner-drawn buttons report a double click instead of a second press.
      if (Type(hwnd) == BS_OWNERDRAW) {
        NotifyParent(hwnd, BN_DOUBLECLICKED);
        return 0;
      }
      // With CS_DBLCLKS the second press of a quick pair arrives as a double click, so it has to
      // count as a press or fast clicking would lose every other click.
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      SetCapture(hwnd);
      SetFocus(hwnd);
      SetPushed(hwnd, true);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == hwnd) {
        RECT r;
        GetClientRect(hwnd, &r);
        // Dragging off the button lifts it and dragging back presses it again, so a release
        // outside does not click.
        SetPushed(hwnd, PtInRect(&r, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE);
      }
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == hwnd) {
        // The pushed bit is read before it is cleared, and capture is released before Click,
        // because the parent's handler may open another window or destroy this one.
        bool clicked = (State(hwnd) & kPushed) != 0;
        SetPushed(hwnd, false);
        ReleaseCapture();
        if (clicked) Click(hwnd);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Losing capture to another window cancels the press. The test ignores a change that names
      // this window as the new holder.
      if (reinterpret_cast<HWND>(lParam) != hwnd) SetPushed(hwnd, false);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) SetPushed(hwnd, true);
      return 0;
    case WM_KEYUP:
      // A space bar release without a live press does nothing, for instance when the focus moved
      // away and cleared the bit in between.
      if (wParam == VK_SPACE && (State(hwnd) & kPushed)) {
        SetPushed(hwnd, false);
        Click(hwnd);
      }
      return 0;
    case WM_SETFOCUS:
      SetState(hwnd, State(hwnd) | kFocused);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_KILLFOCUS:
      // The bits are cleared before capture is released, so the press is already cancelled when
      // WM_CAPTURECHANGED arrives.
      SetState(hwnd, State(hwnd) & ~(kFocused | kPushed));
      if (GetCapture() == hwnd) ReleaseCapture();
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcA(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_SETFONT:
      SetWindowLongPtrA(hwnd, kFontSlot, static_cast<LONG_PTR>(wParam));
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return GetWindowLongPtrA(hwnd, kFontSlot);
    case BM_SETSTYLE: {
      DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
      // Replaces the type bits and keeps the rest of the style. The dialog manager moves the
      // default look from button to button with this message.
      SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>((style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case BM_GETSTATE: return State(hwnd) & (kPushed | kFocused | kCheckMask);
    case BM_SETSTATE:
      SetPushed(hwnd, wParam != 0);
      return 0;
    case BM_GETCHECK: return State(hwnd) & kCheckMask;
    case BM_SETCHECK:
      SetState(hwnd, (State(hwnd) & ~kCheckMask) | static_cast<LONG_PTR>(wParam & kCheckMask));
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case BM_CLICK:
      Click(hwnd);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

LRESULT TooltipWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TTM_ACTIVATE:
      SetWindowLongPtrA(hwnd, 0, wParam ? 1 : 0);
      return 0;
    case TTM_SETMAXTIPWIDTH: {
      LONG_PTR old = GetWindowLongPtrA(hwnd, 8);
      SetWindowLongPtrA(hwnd, 8, lParam);
      // A stored width of 0 is reported as -1, the control's answer for no width limit.
      return old ? old : -1;
    }
    case TTM_GETMAXTIPWIDTH: return GetWindowLongPtrA(hwnd, 8);
    case TTM_RELAYEVENT:
      // No tools are ever added, so nothing is ever shown.
      return 0;
    case TTM_GETTOOLCOUNT: return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

void RegisterBuiltinClasses() {
  static bool done = false;
  if (done) return;
  // Set before registering, so repeated or nested calls return without registering the names
  // twice.
  done = true;
  RegisterClassInternal({"#32770", DialogClassProc, CS_DBLCLKS | CS_SAVEBITS, 64, nullptr, nullptr});
  RegisterClassInternal({"BUTTON", ButtonWndProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, 16, nullptr, nullptr});
  RegisterClassInternal({TOOLTIPS_CLASSA, TooltipWndProc, CS_DBLCLKS | CS_SAVEBITS, 16, nullptr, nullptr});
}

}  // namespace user
