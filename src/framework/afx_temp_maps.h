// The temporary wrappers FromHandle hands out for windows, DCs and GDI objects.
#pragma once

// Frees them all; the message loop calls it when idle.
void AfxUnlockTempMaps();
