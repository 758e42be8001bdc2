// The program's entry on the desktop: the command line's own options, then
// the desktop and the framework.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "desktop/desktop.h"
#include "framework/afx_winapp.h"
#include "launcher/login_page.h"
#include "log/player_log.h"
#include "platform/kernel/fatal_signals.h"
#include "platform/resources/bitmaps_ahead.h"

#ifndef VELNARIQUORLETH_VERSION
#define VELNARIQUORLETH_VERSION "unknown"
#endif

namespace {

void PrintHelp() {
  std::printf(
      "Usage: velnariquorleth [ARGUMENT]\n"
      "       velnariquorleth --help | --version\n"
      "\n"
      "Shows the game operator's login page, and the game in a window of its own once\n"
      "a server is picked. Started without arguments it also puts a shortcut on the\n"
      "desktop and an entry in the applications menu; any argument (they pass \"cc\")\n"
      "leaves them alone.\n"
      "\n"
      "  --help     print this help and exit\n"
      "  --version  print the version and exit\n"
      "\n"
      "The login page is the http or https URL in VELNARIQUORLETH_LOGIN_URL, else the\n"
      "key LoginPageUrl in group [Launcher] of velnariquorleth/launcher.ini under\n"
      "$XDG_CONFIG_HOME, then under each of $XDG_CONFIG_DIRS, else the built-in one.\n"
      "A start now would show %s\n",
      kLoginPageUrl());
}

}  // namespace

int main(int argc, char** argv) {
  kernel::ReportFatalSignals();
  // These two are answered without a window, and without the shortcut.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      PrintHelp();
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("velnariquorleth %s\n", VELNARIQUORLETH_VERSION);
      return 0;
    }
  }
  // The command line after the program's name, as the platform hands it
  // over; taken before GTK removes the options it knows, so a start with
  // only those is not taken for one without arguments.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  // From here on every line goes to the player's log as well.
  player_log::Start("velnariquorleth " VELNARIQUORLETH_VERSION " started");
  std::unique_ptr<InstalledDesktop> desktop = InstallDesktop(&argc, &argv);
  // The launcher's artwork decodes beside the making of its window.
  resources::DecodeLargeBitmapsAhead();
  return AfxWinMain(commandLine.c_str());
}
