// The system's own cursors, drawn by the layer (LoadCursorA with no module).
#pragma once

#include "platform/base/win_types.h"

namespace user {

// The cursor for a system id (IDC_ARROW and up); every id draws the arrow.
HCURSOR SystemCursor(UINT id);

}  // namespace user
