// The benchmarks' entry: the test desktop first, then the benchmarks.
#include <benchmark/benchmark.h>

#include "support/test_desktop.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  test_support::InstallTestDesktop();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
