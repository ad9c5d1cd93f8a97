// One history request through the Channel against the sample memory, and a
// raw PVM ping-pong of the same bytes between the same two tasks: what the
// Channel and the record's decoding add to a round trip.
#include <benchmark/benchmark.h>
#include <memory>
#include <pvm3.h>
#include <vector>

#include "history.h"
#include "ovrin_def.h"
#include "peer_session.h"
#include "ratios.h"

namespace {

void BM_HistoryRequest(benchmark::State& state) {
    std::string error;
    PeerSession* session = PeerSession::Get(error);
    if (!session) return state.SkipWithError(error.c_str());
    for (auto _ : state) {
        std::unique_ptr<MHistory> history(session->Memory().RequestHistory(EVALUATION_NAMES));
        if (!history) return state.SkipWithError("the history request failed");
        benchmark::DoNotOptimize(history->GetCounter(2));
    }
}

// The same exchange as bytes: a request of the history request's size,
// with the history request's tag, answered by the sample memory with a
// history (the bytes read as a null names string ask for the two default
// evaluations, so the reply has the size of one for two names).
void BM_RawPingPong(benchmark::State& state) {
    std::string error;
    PeerSession* session = PeerSession::Get(error);
    if (!session) return state.SkipWithError(error.c_str());
    PvmChannel& memory = session->Memory();
    memory.InitSend();
    memory.WriteString(EVALUATION_NAMES);
    std::vector<char> request(SendBufferBytes());
    delete memory.RequestHistory(EVALUATION_NAMES);
    std::vector<char> reply(ReceiveBufferBytes());

    int tid = session->PeerTid();
    for (auto _ : state) {
        pvm_initsend(PvmDataDefault);
        pvm_pkbyte(request.data(), static_cast<int>(request.size()), 1);
        pvm_send(tid, REQUEST_HISTORY);
        pvm_recv(tid, -1);
        pvm_upkbyte(reply.data(), static_cast<int>(reply.size()), 1);
    }
    if (SendBufferBytes() != static_cast<int>(request.size()) ||
        ReceiveBufferBytes() != static_cast<int>(reply.size()))
        return state.SkipWithError("the raw exchange did not move the history request's bytes");
    state.counters["request_bytes"] = static_cast<double>(request.size());
    state.counters["reply_bytes"] = static_cast<double>(reply.size());
}

BENCHMARK(BM_HistoryRequest)->Apply(MedianRealTime)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawPingPong)->Apply(MedianRealTime)->Unit(benchmark::kMicrosecond);
const bool registered =
    RegisterRatio({"history request through Channel / raw PVM ping-pong", "BM_HistoryRequest", "BM_RawPingPong", 1.05});

}  // namespace
