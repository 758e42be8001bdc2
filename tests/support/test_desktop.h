// The desktop the tests, benchmarks and fuzz targets run on: a headless
// host, the scripted engine and the scripted URL cache store, installed the
// way the program installs its real one.
#pragma once

#include "support/headless_host.h"

namespace test_support {

// Installs the three for the rest of the process.
void InstallTestDesktop();
// The headless host InstallTestDesktop installed (it lives until the exit).
host::HeadlessHost& DefaultHost();
// Puts that host back after a test installed one of its own.
void InstallDefaultHost();
// Puts the scripted URL cache store back after a test installed its own.
void InstallDefaultUrlCacheStore();

}  // namespace test_support
