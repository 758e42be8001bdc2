// The program's entry on the desktop: the GTK host, then the framework.
#include <string>

#include "browser/engine/webkit/webkit_engine.h"
#include "platform/framework/winapp.h"
#include "platform/host/gtk/gtk_host.h"
#include "platform/kernel/fatal_signals.h"

int main(int argc, char** argv) {
  kernel::ReportFatalSignals();
  host::GtkHost desktop(&argc, &argv);
  host::InstallHost(&desktop);
  InstallWebKitEngine();
  // The command line after the program's name, as the platform hands it over.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  return AfxWinMain(commandLine.c_str());
}
