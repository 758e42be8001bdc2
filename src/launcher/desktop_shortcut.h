// The desktop shortcut that starts the launcher with "cc", and its Start pin.
#pragma once

// Writes (or rewrites) the shortcut on the user's desktop and asks the shell
// to pin it. Silent: a desktop that cannot be found or a path too long for
// the platform skips the save and the pin.
void CreateDesktopShortcut();
