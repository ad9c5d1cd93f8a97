#ifndef TESTS_PROGRAM_FIXTURE_H
#define TESTS_PROGRAM_FIXTURE_H

// The program run as a user runs it: a PVM daemon, a virtual display, a
// scripted memory and a listener in the Ovrin's own task's place. The
// running monitor is inspected through its own remote-command protocol from
// the test process. Every wait has a time limit.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "memory_peer_support.h"
#include "own_daemon.h"
#include "remote_command.h"
#include "tclpvminterp.h"

extern const double kLimit;
// For what the monitor does at once (an answer, its end once its daemon is
// lost): room for a loaded machine, yet far below the 1000 s pause the
// tests set to tell "at once" from "at the next poll".
extern const double kSoon;
// For an answer to a command whose speed is not what is tested: on a loaded
// machine each of the X round trips that a command or the poll before it
// makes (windows opened, an update) waits for the display server's turn,
// and a command took over 10 s on two busy cores.
extern const double kAnswerLimit;
extern const char kNames[];  // the evaluations the sample memory is asked for
extern const char kLostDaemonLine[];  // the monitor's line once its PVM daemon is lost

size_t Count(const std::string& text, const std::string& part);

// A task id as the monitor's lines name it: "262145 (t40001)".
std::string TaskText(int tid);
// The monitor's lines when PVM says that task tid is gone, and when that
// task was its memory.
std::string NoSuchTask(int tid);
std::string MemoryEnded(int tid);

class Program : public ::testing::Test {
protected:
    // Starts the monitor on a memory with the given script; its task id is
    // learnt from the check-in it sends to the listener.
    void Start(const std::vector<std::string>& options, const std::string& memory_script = "* sample\n",
               const std::vector<std::string>& env = {});
    // Starts the monitor on memory_tid as given, with no memory of its own.
    void StartOn(const std::string& memory_tid, const std::vector<std::string>& options,
                 const std::vector<std::string>& env = {});
    // Starts the monitor on the sample memory, told of the Ovrin task
    // ovrin_tid as given, with no listener: its task id is learnt from its
    // check-in to the memory.
    void StartToldOfOvrin(const std::string& ovrin_tid, const std::vector<std::string>& options);
    void LearnTaskId();
    std::string Listened(int tag) const;

    // Sends cmd to the monitor and waits at most limit_s for the answer;
    // past that the monitor is killed, which ends the waiting. The first
    // call enrols this process, its commands sent through the daemon.
    RemoteAnswer Ask(const std::string& cmd, double limit_s = kAnswerLimit);
    TclPvmInterp& Client();
    // Has the monitor evaluate cmd; false when it does not answer in time.
    bool Remote(const std::string& cmd, std::string* result);
    // Waits until the monitor has run every timer that falls due within
    // seconds of its receiving this, its steps (polls) among them: a timer
    // of the test's is set there and read back until it has fired.
    void PastMonitorTime(double seconds);
    // Waits until the memory has served at least n history requests.
    bool WaitForPolls(int n);
    std::vector<std::string> Words(const std::string& list);
    ChildProcess::Result End(double limit_s = kLimit);
    // The monitor answers a remote command within limit_s.
    void ExpectAnswered(double limit_s = kSoon);
    // The monitor ends within kSoon, with status 1 and one line saying that
    // its daemon is lost.
    void ExpectLostDaemonEnd();

    std::unique_ptr<MemoryPeer> memory_, ovrin_;
    std::unique_ptr<ChildProcess> monitor_;
    std::unique_ptr<TclPvmInterp> client_;
    int tid_ = 0;
    // The command the monitor and its listener are started through, when
    // they run on another host than this process (as MemoryPeer takes it).
    std::vector<std::string> run_under_;
};

#endif
