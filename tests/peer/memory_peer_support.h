#ifndef MEMORY_PEER_SUPPORT_H
#define MEMORY_PEER_SUPPORT_H

#include <memory>
#include <string>
#include <vector>

#include "child_process.h"

// A running memory peer (tests/peer/README.md) with the given script, and
// extra_env added to its environment as ChildProcess takes it, started
// through the command run_under when one is given (one that runs the rest of
// its command line on another host and becomes the peer's process). The
// constructor waits up to timeout_s for the peer's task id; the destructor
// kills the peer and removes its files.
class MemoryPeer {
public:
    explicit MemoryPeer(const std::string& script, double timeout_s = 10,
                        const std::vector<std::string>& extra_env = {},
                        const std::vector<std::string>& run_under = {});
    ~MemoryPeer();
    MemoryPeer(const MemoryPeer&) = delete;
    MemoryPeer& operator=(const MemoryPeer&) = delete;

    int Tid() const { return tid_; }         // -1 when the peer did not start
    pid_t Pid() const { return child_ ? child_->Pid() : -1; }
    std::string Errors() const;              // the peer's standard error
    std::string Log() const;                 // one line per message received so far
    // Polls the log until it contains text or timeout_s passes.
    bool WaitForLog(const std::string& text, double timeout_s = 10) const;

private:
    std::string dir_;
    std::unique_ptr<ChildProcess> child_;
    int tid_ = -1;
};

#endif
