// The product's display name: window texts, the named event, the shortcut.
#pragma once

inline constexpr const char* kAppDisplayName = "VelnariQuorleth";
