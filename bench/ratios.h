#ifndef BENCH_RATIOS_H
#define BENCH_RATIOS_H

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

// Pairs of benchmarks compared by the ratio of their median real times.
// A benchmark file registers its pairs at static initialisation:
//   static const bool registered = RegisterRatio({"what", "BM_A", "BM_B", 1.05});
struct Ratio {
    std::string title;
    std::string measured;   // benchmark name (as registered, without suffixes)
    std::string reference;  // benchmark name of the baseline
    double goal;            // the ratio aimed at: measured / reference <= goal; 0: shown only
    double reference_offset_s = 0;  // seconds added to the reference's median (a floor's fixed part)
    // measured names a benchmark that timed both sides alternately in one
    // loop (PairedTimes); the ratio is then the median of its per-pair
    // ratios, and reference is not used.
    bool paired = false;
};

bool RegisterRatio(const Ratio& ratio);

// The measurement every compared benchmark uses: 9 repetitions of at least
// 0.5 s, in real time (the process sleeps in pvm_recv), medians reported.
inline void MedianRealTime(benchmark::internal::Benchmark* b) {
    b->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true)->MinTime(0.5);
}

// The same for benchmarks that time only part of each iteration themselves.
inline void MedianManualTime(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Repetitions(9)->ReportAggregatesOnly(true)->MinTime(0.5);
}

// Two operations timed alternately, one of each per pair, in the same loop:
// a change of load on the machine hits both of a pair alike, so the ratio
// is taken per pair. Report writes into the benchmark's counters the median
// time of each side (µs), the median of the per-pair ratios with its
// quartiles, and the lowest and highest median ratio of BLOCKS runs of
// consecutive pairs (how much the figure moves within the run).
class PairedTimes {
public:
    static const int BLOCKS = 10;
    explicit PairedTimes(size_t pairs);
    void Add(double measured_s, double reference_s);
    void Report(benchmark::State& state) const;

private:
    std::vector<double> measured_;
    std::vector<double> reference_;
};

// Console output as usual, and the median of every benchmark run with
// repetitions kept for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}  // plain text, no colour codes
    void ReportRuns(const std::vector<Run>& runs) override;
    // One line per registered ratio whose benchmarks both ran; false when a
    // ratio misses its goal.
    bool PrintRatios(std::ostream& out) const;

private:
    bool PrintPaired(std::ostream& out, const Ratio& r) const;
    static bool PrintGoal(std::ostream& out, const Ratio& r, double ratio);
    struct Median {
        double seconds;
        double shown;      // in the benchmark's own time unit
        std::string unit;
    };
    std::map<std::string, Median> medians_;
    std::map<std::string, benchmark::UserCounters> paired_;  // a PairedTimes benchmark's counters
};

#endif
