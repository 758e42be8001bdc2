// The two dialog templates, field by field.
#include "platform/resources/resources.h"
#include "platform/user/user.h"

namespace resources {
namespace {

user::DialogItemTemplate Button(DWORD id, bool visible, short x, short y, short cx, short cy) {
  user::DialogItemTemplate item;
  item.style = WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON | (visible ? WS_VISIBLE : 0);
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  item.id = id;
  item.windowClass = "BUTTON";
  return item;
}

user::DialogTemplate Launcher() {
  user::DialogTemplate t;
  t.exStyle = WS_EX_APPWINDOW;
  t.style = 0x10000048;  // WS_VISIBLE | DS_SETFONT | DS_FIXEDSYS
  t.x = 0;
  t.y = 0;
  t.cx = 1223;
  t.cy = 890;
  t.pointSize = 9;
  t.weight = 400;
  t.italic = 0;
  t.charset = 0;
  t.typeface = "MS Shell Dlg";
  t.items = {Button(1011, true, 310, 83, 43, 13), Button(1010, true, 253, 83, 43, 13)};
  return t;
}

user::DialogTemplate GameView() {
  user::DialogTemplate t;
  t.exStyle = WS_EX_APPWINDOW;
  t.style = 0x00080848;  // WS_SYSMENU | DS_CENTER | DS_SETFONT | DS_FIXEDSYS
  t.x = 500;
  t.y = 200;
  t.cx = 780;
  t.cy = 630;
  t.pointSize = 8;
  t.weight = 400;
  t.typeface = "MS Shell Dlg";
  t.items = {
      Button(1000, false, 531, 108, 28, 14), Button(1001, false, 502, 108, 29, 14),
      Button(1005, true, 670, 109, 20, 13),  Button(1006, true, 708, 109, 19, 14),
      Button(1007, true, 689, 109, 19, 13),  Button(1008, true, 650, 109, 20, 13),
      Button(1002, false, 559, 109, 28, 14), Button(1003, false, 587, 109, 28, 14),
      Button(1004, true, 615, 109, 28, 14),  Button(1012, false, 23, 112, 29, 14),
  };
  return t;
}

}  // namespace

const user::DialogTemplate* DialogTemplateOf(UINT id) {
  static const user::DialogTemplate launcher = Launcher();
  static const user::DialogTemplate gameView = GameView();
  switch (id) {
    case 102: return &launcher;
    case 159: return &gameView;
    default: return nullptr;
  }
}

}  // namespace resources
