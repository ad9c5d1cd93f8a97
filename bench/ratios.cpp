#include "ratios.h"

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

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.aggregate_name != "median") continue;
        // The base name: the function name before any argument or option.
        const std::string& name = run.run_name.function_name;
        double time = run.GetAdjustedRealTime();
        medians_[name] = {time / benchmark::GetTimeUnitMultiplier(run.time_unit), time,
                          benchmark::GetTimeUnitString(run.time_unit)};
    }
}

bool RatioReporter::PrintRatios(std::ostream& out) const {
    bool all_met = true;
    for (const Ratio& r : Registered()) {
        auto measured = medians_.find(r.measured);
        auto reference = medians_.find(r.reference);
        if (measured == medians_.end() || reference == medians_.end()) continue;
        double ratio = measured->second.seconds / (reference->second.seconds + r.reference_offset_s);
        out << std::fixed << std::setprecision(3) << r.title << ": median " << measured->second.shown << " "
            << measured->second.unit << " / ";
        if (r.reference_offset_s > 0) out << "(" << r.reference_offset_s * 1e3 << " ms + ";
        out << reference->second.shown << " " << reference->second.unit << (r.reference_offset_s > 0 ? ")" : "")
            << " = " << ratio;
        if (r.goal > 0) {
            bool met = ratio <= r.goal;
            all_met = all_met && met;
            out << " (goal <= " << r.goal << ", " << (met ? "met" : "missed") << ")";
        }
        out << "\n";
    }
    return all_met;
}
