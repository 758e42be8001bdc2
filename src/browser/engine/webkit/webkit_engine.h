// The WebKitGTK engine, for the GTK host.
#pragma once

// Makes every browser view of the process use WebKitGTK. Call after the GTK
// host is up, before the first view is created.
void InstallWebKitEngine();
