// The shell manager an application object makes for the shell's sake.
#pragma once

#include "framework/afx_cmd_target.h"

// Nothing here asks anything of it: the desktop's file dialogs and shell
// views, which it serves on the platform, are not used.
class CShellManager : public CObject {};
