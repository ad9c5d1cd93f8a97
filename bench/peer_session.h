#ifndef BENCH_PEER_SESSION_H
#define BENCH_PEER_SESSION_H

#include <memory>
#include <string>

#include "PvmChannel.h"
#include "memory_peer_support.h"

// The benchmark process's PVM side, shared by every benchmark of the run:
// the process enrolled with the agent's route option (each memory request
// asks for a direct route, which the first one opens) and one sample memory
// peer (tests/peer/README.md) it talks to.
class PeerSession {
public:
    // The session, started on first use; null with a reason in error when
    // PVM or the peer could not be started.
    static PeerSession* Get(std::string& error);

    PvmChannel& Memory() { return memory_; }
    int PeerTid() const { return peer_->Tid(); }
    const MemoryPeer& Peer() const { return *peer_; }

private:
    PeerSession() = default;
    std::unique_ptr<MemoryPeer> peer_;
    PvmChannel memory_;
};

// The evaluation names every benchmark asks the memory for.
inline constexpr char EVALUATION_NAMES[] = "quality overlap";

// Bytes of the message last built for sending, and of the message last
// received, as PVM counts them.
int SendBufferBytes();
int ReceiveBufferBytes();

#endif
