// Runs every registered benchmark, then prints the ratios between them.
#include <benchmark/benchmark.h>
#include <iostream>

#include "ratios.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::cout << "\n";
    bool met = reporter.PrintRatios(std::cout);
    benchmark::Shutdown();
    return met ? 0 : 1;
}
