/*
 * Runs the temporary-map cleanup of the GDI object, DC and window wrapper classes in turn.
 */
#include "platform/framework/afx_temp_maps.h"

#include "platform/framework/afx_dc.h"
#include "platform/framework/afx_gdi_objects.h"
#include "platform/framework/afx_wnd.h"

void AfxUnlockTempMaps() {
  CGdiObject::DeleteTempMap();
  CDC::DeleteTempMap();
  CWnd::DeleteTempMap();
}
