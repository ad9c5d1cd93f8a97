/*
 * Starts the process's PVM side once: enrols with PVM, allows direct routes, starts the sample
 * memory peer and points the PvmChannel at the peer's task id. A failure reason is kept, so later
 * calls return it without retrying. The buffer helpers ask PVM for the byte size of the current
 * send or receive buffer.
 */
#include "peer_session.h"

#include <pvm3.h>

PeerSession* PeerSession::Get(std::string& error) {
    static std::unique_ptr<PeerSession> session;
    static std::string failure;
    if (!session && failure.empty()) {
        int tid = pvm_mytid();
        if (tid < 0) {
            failure = "cannot enrol with PVM (" + std::to_string(tid) + "); is a daemon running?";
        } else {
            pvm_setopt(PvmRoute, PvmAllowDirect);  // as the agent sets it
            std::unique_ptr<PeerSession> s(new PeerSession);
            s->peer_ = std::make_unique<MemoryPeer>("* sample\n");
            if (s->peer_->Tid() < 0)
                failure = "the sample memory did not start: " + s->peer_->Errors();
            else
                s->memory_.SetTaskId(s->peer_->Tid());
            if (failure.empty()) session = std::move(s);
        }
    }
    error = failure;
    return session.get();
}

static int BufferBytes(int buffer) {
    int bytes = -1, tag = 0, tid = 0;
    // Gives -1 when pvm_bufinfo reports an error.
    return pvm_bufinfo(buffer, &bytes, &tag, &tid) < 0 ? -1 : bytes;
}

int SendBufferBytes() { return BufferBytes(pvm_getsbuf()); }
int ReceiveBufferBytes() { return BufferBytes(pvm_getrbuf()); }
