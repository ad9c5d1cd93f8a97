// What the statistics display costs per poll once the graphs hold many
// points: one call with a history of 33 counters and 2 evaluations, and the
// redraw it leaves for the idle time, timed with the graphs holding 100 or
// 10,000 points before the call.
#include <benchmark/benchmark.h>
#include <tcl.h>

#include <chrono>
#include <memory>

#include "memstatistics.h"
#include "monitor_session.h"
#include "peer_session.h"
#include "ratios.h"
#include "sample_memory.h"

namespace {

void BM_Display(benchmark::State& state, int points) {
    std::string error;
    MonitorSession* monitor = MonitorSession::Get(error);
    if (!monitor) return state.SkipWithError(error.c_str());
    SampleMemory memory;
    memory.CheckIn();
    std::unique_ptr<MHistory> history(memory.History(EVALUATION_NAMES));
    if (history->GetCounterLength() != CODE_LABEL_COUNT || history->GetEvaluationCount() != 2)
        return state.SkipWithError("the sample history is not of 33 counters and 2 evaluations");
    for (auto _ : state) {
        monitor->SetGraphPoints(points);
        while (Tcl_DoOneEvent(TCL_IDLE_EVENTS | TCL_DONT_WAIT)) {
        }
        auto start = std::chrono::steady_clock::now();
        int shown = TkPrintMemStatistics(monitor->MonitorAgent(), *history);
        while (Tcl_DoOneEvent(TCL_IDLE_EVENTS | TCL_DONT_WAIT)) {
        }
        std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(spent.count());
        if (!shown) return state.SkipWithError("the display refused the history");
    }
    if (monitor->GraphPoints() != points + 1) return state.SkipWithError("the call did not add one point");
}

BENCHMARK_CAPTURE(BM_Display, after_100, 100)->Apply(MedianManualTime)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Display, after_10000, 10000)->Apply(MedianManualTime)->Unit(benchmark::kMicrosecond);
const bool registered = RegisterRatio(
    {"display cost after 10,000 points / after 100", "BM_Display/after_10000", "BM_Display/after_100", 0});

}  // namespace
