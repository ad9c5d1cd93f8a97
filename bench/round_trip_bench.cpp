// One history request through the Channel against the sample memory, and a
// raw PVM ping-pong of the same bytes between the same two tasks: what the
// Channel and the record's decoding add to a round trip.
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <pvm3.h>
#include <sstream>
#include <utility>
#include <vector>

#include "history.h"
#include "ovrin_def.h"
#include "peer_session.h"
#include "ratios.h"

namespace {

// The history request's exchange as bytes: the request's own bytes, with
// its tag, so that the sample memory reads the same names and does the same
// work for either, answered with the history for those names.
class RawExchange {
public:
    explicit RawExchange(PeerSession& session) : session_(session), tid_(session.PeerTid()) {
        // The bytes of the request, as a message to this task and read back.
        session.Memory().InitSend();
        session.Memory().WriteString(EVALUATION_NAMES);
        request_.resize(SendBufferBytes());
        pvm_send(pvm_mytid(), REQUEST_HISTORY);
        pvm_recv(pvm_mytid(), REQUEST_HISTORY);
        pvm_upkbyte(request_.data(), static_cast<int>(request_.size()), 1);
        delete session.Memory().RequestHistory(EVALUATION_NAMES);
        reply_.resize(ReceiveBufferBytes());
    }

    // Whether the memory logged a raw request as it logged the history
    // request before it: the same names, from the same task.
    bool ReadAsTheHistoryRequest() {
        std::unique_ptr<MHistory> history(session_.Memory().RequestHistory(EVALUATION_NAMES));
        RoundTrip();
        if (!history || !MovedTheRequestsBytes()) return false;
        std::istringstream log(session_.Peer().Log());
        std::string line, before_last, last;
        while (std::getline(log, line)) before_last = std::exchange(last, line);
        return !last.empty() && last == before_last;
    }

    void RoundTrip() {
        pvm_initsend(PvmDataDefault);
        pvm_pkbyte(request_.data(), static_cast<int>(request_.size()), 1);
        pvm_send(tid_, REQUEST_HISTORY);
        pvm_recv(tid_, -1);
        pvm_upkbyte(reply_.data(), static_cast<int>(reply_.size()), 1);
    }

    // After a round trip: whether it moved the history request's bytes.
    bool MovedTheRequestsBytes() const {
        return SendBufferBytes() == static_cast<int>(request_.size()) &&
               ReceiveBufferBytes() == static_cast<int>(reply_.size());
    }

    void Count(benchmark::State& state) const {
        state.counters["request_bytes"] = static_cast<double>(request_.size());
        state.counters["reply_bytes"] = static_cast<double>(reply_.size());
    }

private:
    PeerSession& session_;
    int tid_;
    std::vector<char> request_;
    std::vector<char> reply_;
};

bool RequestHistory(PeerSession& session) {
    std::unique_ptr<MHistory> history(session.Memory().RequestHistory(EVALUATION_NAMES));
    if (!history) return false;
    benchmark::DoNotOptimize(history->GetCounter(2));
    return true;
}

// The raw round trip alone: the floor of the monitor's poll (poll_bench.cpp).
void BM_RawPingPong(benchmark::State& state) {
    std::string error;
    PeerSession* session = PeerSession::Get(error);
    if (!session) return state.SkipWithError(error.c_str());
    RawExchange raw(*session);
    for (auto _ : state) raw.RoundTrip();
    if (!raw.MovedTheRequestsBytes())
        return state.SkipWithError("the raw exchange did not move the history request's bytes");
    raw.Count(state);
}

// Pairs timed by the headline ratio, about 4 s on an idle machine.
const int HISTORY_PAIRS = 20000;

template <class Call>
double Seconds(Call call) {
    auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One iteration is one pair: a history request and a raw round trip, each
// timed by itself, the one that goes first alternating from pair to pair.
// What the machine does meanwhile slows both of a pair alike, so their
// ratio holds still where the times themselves do not.
void BM_HistoryRequestVsRaw(benchmark::State& state) {
    std::string error;
    PeerSession* session = PeerSession::Get(error);
    if (!session) return state.SkipWithError(error.c_str());
    RawExchange raw(*session);
    if (!raw.ReadAsTheHistoryRequest())
        return state.SkipWithError("the memory did not read the raw request as the history request");
    bool history_ok = true;
    auto history = [&] { history_ok = RequestHistory(*session) && history_ok; };
    auto raw_trip = [&] { raw.RoundTrip(); };
    for (int i = 0; i < HISTORY_PAIRS / 20; i++) {  // caches and buffers as they are in the loop
        history();
        raw_trip();
    }
    PairedTimes pairs(HISTORY_PAIRS);
    bool history_first = true;
    for (auto _ : state) {
        double history_s = 0, raw_s = 0;
        if (history_first) {
            history_s = Seconds(history);
            raw_s = Seconds(raw_trip);
        } else {
            raw_s = Seconds(raw_trip);
            history_s = Seconds(history);
        }
        pairs.Add(history_s, raw_s);
        history_first = !history_first;
    }
    if (!history_ok) return state.SkipWithError("a history request failed");
    if (!raw.MovedTheRequestsBytes())
        return state.SkipWithError("the raw exchange did not move the history request's bytes");
    raw.Count(state);
    pairs.Report(state);
}

BENCHMARK(BM_RawPingPong)->Apply(MedianRealTime)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HistoryRequestVsRaw)->UseRealTime()->Iterations(HISTORY_PAIRS)->Unit(benchmark::kMicrosecond);
const bool registered = RegisterRatio(
    {"history request through Channel / raw PVM ping-pong", "BM_HistoryRequestVsRaw", "", 1.05, 0, true});

}  // namespace
