// Every Windows test program's entry: the platform is the desktop; the views'
// engine is the scripted one, as the program installs its own before it runs.
#include <gtest/gtest.h>

#include "support/scripted_engine.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  browser::scripted::InstallScriptedEngine();
  return RUN_ALL_TESTS();
}
