#ifndef TESTS_TWO_HOSTS_H
#define TESTS_TWO_HOSTS_H

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "own_daemon.h"

// A PVM virtual machine of two hosts, A and B, that a test makes on this
// machine and that goes with it. Each host is a network, UTS and mount
// namespace of its own, unnamed, held by a sleeping process of the test's:
// its own hostname, its own /etc/hosts (a file of the test's, bound over the
// machine's in that mount namespace only) and one end of a veth pair that
// links the two. A runs a PVM daemon of the test's own (OwnDaemon), which
// adds B through host_rsh.sh as it would through rsh. B has a PID namespace
// as well, whose first process B's holder starts and KILLs as it ends: B's
// daemon, which puts itself in the background, goes with it, however the
// test ends. Once the test's processes have gone, so have the namespaces
// and the link; the files are in the test's temporary folder. Needs root.
class TwoHosts {
public:
    TwoHosts();  // makes both hosts and the virtual machine: see Ready()
    ~TwoHosts();
    TwoHosts(const TwoHosts&) = delete;
    TwoHosts& operator=(const TwoHosts&) = delete;

    bool Ready() const { return ready_; }
    // The command that runs the rest of its command line on host A (or B)
    // and becomes that program's process (ChildProcess's argv before it).
    std::vector<std::string> OnA() const { return Enter(a_pid_); }
    std::vector<std::string> OnB() const { return Enter(b_pid_); }
    // What a task on the host needs in its environment (PVM_TMP).
    std::string EnvA() const { return daemon_a_->Env(); }
    std::string EnvB() const { return "PVM_TMP=" + pvm_tmp_b_; }
    const OwnDaemon& DaemonA() const { return *daemon_a_; }

    // The loss of host B as PVM sees it: B's daemon KILLed, or the link cut
    // (B's end of it down). False, with a failure, when it could not be done.
    bool KillDaemonB();
    bool CutLink();

private:
    static std::vector<std::string> Enter(pid_t pid);
    bool StartHolders();
    bool Link();
    bool AddB();

    std::string dir_, pvm_tmp_b_;
    std::unique_ptr<ChildProcess> holder_a_, holder_b_;
    pid_t a_pid_ = -1, b_pid_ = -1;  // a process in each host's namespaces
    std::unique_ptr<OwnDaemon> daemon_a_;
    bool ready_ = false;
};

#endif
