// Handler bodies that the launcher and the game window share.
#pragma once

#include "framework/afx_wnd.h"

// Any press on the window's own surface drags the window: runs the move loop
// and returns what the default procedure says of the hit test.
LRESULT DragOnHitTest(CWnd& window, CPoint point);

// The minimise command of both windows.
void MinimizeToTaskbar(CWnd& window);

// The icon of a minimised window, centred in its client area.
void PaintMinimizedIcon(CWnd& window, HICON icon);
