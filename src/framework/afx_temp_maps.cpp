/*
 * Drops the temporary wrappers, so pointers to them are invalid afterwards.
 */
#include "framework/afx_temp_maps.h"

#include "framework/afx_dc.h"
#include "framework/afx_gdi_objects.h"
#include "framework/afx_wnd.h"

void AfxUnlockTempMaps() {
  CGdiObject::DeleteTempMap();
  CDC::DeleteTempMap();
  CWnd::DeleteTempMap();
}
