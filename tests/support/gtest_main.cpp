// Every test program's entry: the test desktop first, as the program
// installs its own before it runs.
#include <gtest/gtest.h>

#include "support/test_desktop.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  test_support::InstallTestDesktop();
  return RUN_ALL_TESTS();
}
