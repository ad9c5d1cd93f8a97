// The monitor's sustained poll rate at agent_pause 0: the Tk agent's
// after-driven cycle (schedule, a 1 ms timer, execute: one history request
// and the statistics display) in the event loop, against the floor of that
// cycle, 1 ms plus one raw round trip to the same memory.
#include <benchmark/benchmark.h>

#include "monitor_session.h"
#include "ratios.h"

namespace {

const int POLLS = 1000;

// One iteration is one poll; every repetition starts from empty graphs, as
// a monitor just started does, and its 1,000 polls draw 1,000 points.
void BM_MonitorPoll(benchmark::State& state) {
    std::string error;
    MonitorSession* monitor = MonitorSession::Get(error);
    if (!monitor) return state.SkipWithError(error.c_str());
    monitor->RunPolls(1);  // in step with the cycle: the next poll starts a full interval
    monitor->SetGraphPoints(0);
    long first = monitor->Polls();
    for (auto _ : state) monitor->RunPolls(1);
    if (monitor->Polls() - first != POLLS || monitor->GraphPoints() != POLLS)
        return state.SkipWithError("the polls did not all reach the graphs");
    state.counters["polls_per_s"] = benchmark::Counter(POLLS, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_MonitorPoll)
    ->UseRealTime()
    ->Iterations(POLLS)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
const bool registered = RegisterRatio(
    {"monitor poll at agent_pause 0 / (1 ms + raw PVM ping-pong)", "BM_MonitorPoll", "BM_RawPingPong", 1.2, 1e-3});

}  // namespace
