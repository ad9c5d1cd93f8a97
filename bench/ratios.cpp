/*
 * Collects ratio definitions during static initialisation, gathers results as the reporter
 * receives each run, and prints the ratios afterwards. RegisterRatio appends to a function-local
 * vector, so it can be called from other files' static initialisers in any order. ReportRuns has
 * to see the runs before PrintRatios, which looks plain ratios up in medians_ and paired ones in
 * paired_.
 */
#include "ratios.h"

#include <algorithm>
#include <iomanip>
#include <ostream>

static std::vector<Ratio>& Registered() {
    static std::vector<Ratio> ratios;
    return ratios;
}

bool RegisterRatio(const Ratio& ratio) {
    Registered().push_back(ratio);
    return true;
}

PairedTimes::PairedTimes(size_t pairs) {
    measured_.reserve(pairs);
    reference_.reserve(pairs);
}

void PairedTimes::Add(double measured_s, double reference_s) {
    measured_.push_back(measured_s);
    reference_.push_back(reference_s);
}

// The value at fraction q of the values' order (q 0.5: the median).
static double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    // The index is rounded to the nearest: five values at q 0.25 give 0.25 * 4 + 0.5 = 1.5, index
    // 1; four values at q 0.5 give index 2, the upper middle. values is a copy, so nth_element
    // leaves the caller's order alone.
    auto at = values.begin() + static_cast<long>(q * static_cast<double>(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

void PairedTimes::Report(benchmark::State& state) const {
    std::vector<double> ratios;
    for (size_t i = 0; i < measured_.size(); i++) ratios.push_back(measured_[i] / reference_[i]);
    double lowest = 0, highest = 0;
    // Integer division: 20,000 pairs give blocks of 2,000, and 25 pairs give blocks of 2 with the
    // last 5 pairs in no block. Fewer than 10 pairs skip the loop and leave both extremes at 0.
    size_t block = ratios.size() / BLOCKS;
    for (int b = 0; block > 0 && b < BLOCKS; b++) {
        double median = Quantile(std::vector<double>(ratios.begin() + static_cast<long>(b * block),
                                                     ratios.begin() + static_cast<long>((b + 1) * block)),
                                 0.5);
        // The first block's median starts both extremes.
        lowest = b == 0 ? median : std::min(lowest, median);
        highest = b == 0 ? median : std::max(highest, median);
    }
    state.counters["measured_us"] = Quantile(measured_, 0.5) * 1e6;
    state.counters["reference_us"] = Quantile(reference_, 0.5) * 1e6;
    state.counters["ratio"] = Quantile(ratios, 0.5);
    state.counters["ratio_q1"] = Quantile(ratios, 0.25);
    state.counters["ratio_q3"] = Quantile(ratios, 0.75);
    state.counters["block_lowest"] = lowest;
    state.counters["block_highest"] = highest;
    state.counters["pairs"] = static_cast<double>(ratios.size());
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.counters.count("ratio") && run.counters.count("pairs"))
            paired_[run.run_name.function_name] = run.counters;
        // Only the median aggregate is kept, so a benchmark run without repetitions adds nothing
        // to medians_.
        if (run.aggregate_name != "median") continue;
        // The base name: the function name before any argument or option.
        const std::string& name = run.run_name.function_name;
        double time = run.GetAdjustedRealTime();
        // The adjusted time is in the run's own unit: 250 in microseconds divided by 1e6 stores
        // 0.00025 seconds, with 250 kept for printing.
        medians_[name] = {time / benchmark::GetTimeUnitMultiplier(run.time_unit), time,
                          benchmark::GetTimeUnitString(run.time_unit)};
    }
}

bool RatioReporter::PrintRatios(std::ostream& out) const {
    bool all_met = true;
    for (const Ratio& r : Registered()) {
        if (r.paired) {
            all_met = PrintPaired(out, r) && all_met;
            continue;
        }
        auto measured = medians_.find(r.measured);
        auto reference = medians_.find(r.reference);
        // A ratio whose benchmarks did not both run is left out and does not count as missed.
        if (measured == medians_.end() || reference == medians_.end()) continue;
        // With offset 1e-3, a 1.3 ms poll against a 100 us round trip gives 0.0013 / 0.0011 =
        // 1.18.
        double ratio = measured->second.seconds / (reference->second.seconds + r.reference_offset_s);
        out << std::fixed << std::setprecision(3) << r.title << ": median " << measured->second.shown << " "
            << measured->second.unit << " / ";
        if (r.reference_offset_s > 0) out << "(" << r.reference_offset_s * 1e3 << " ms + ";
        out << reference->second.shown << " " << reference->second.unit << (r.reference_offset_s > 0 ? ")" : "")
            << " = " << ratio;
        all_met = PrintGoal(out, r, ratio) && all_met;
    }
    return all_met;
}

bool RatioReporter::PrintPaired(std::ostream& out, const Ratio& r) const {
    auto found = paired_.find(r.measured);
    // A paired ratio whose benchmark did not run is left out and counts as met.
    if (found == paired_.end()) return true;
    const benchmark::UserCounters& c = found->second;
    // at throws for a missing counter; paired_ holds only runs that carry ratio and pairs, and
    // PairedTimes::Report writes those together with the others read here.
    auto at = [&](const char* name) { return c.at(name).value; };
    double ratio = at("ratio");
    out << std::fixed << std::setprecision(3) << r.title << ": median " << std::setprecision(1) << at("measured_us")
        << " us / " << at("reference_us") << " us; per pair, median of " << std::setprecision(0) << at("pairs")
        << " = " << std::setprecision(3) << ratio << " (quartiles " << at("ratio_q1") << "-" << at("ratio_q3") << ", "
        << PairedTimes::BLOCKS << " blocks " << at("block_lowest") << "-" << at("block_highest") << ")";
    return PrintGoal(out, r, ratio);
}

// Ends a ratio's line with its goal, if it has one: false when missed.
bool RatioReporter::PrintGoal(std::ostream& out, const Ratio& r, double ratio) {
    // A goal of 0 or below is always met and adds only the newline.
    bool met = r.goal <= 0 || ratio <= r.goal;
    if (r.goal > 0) out << " (goal <= " << std::setprecision(3) << r.goal << ", " << (met ? "met" : "missed") << ")";
    out << "\n";
    return met;
}
