#ifndef TESTS_OWN_DAEMON_H
#define TESTS_OWN_DAEMON_H

#include <sys/types.h>

#include <string>

// A PVM daemon of a test's own (tests/fixtures/pvmd.sh), so that the test
// may kill it. It is stopped and its folders removed when the object goes
// and, should the test process end first however it ends (killed at its time
// limit, a crash), within a second or so of that by the fixture's watcher,
// whether or not the daemon died before. Its state folder is made in the
// test's temporary folder (TMPDIR), which the tests' wrapper removes.
class OwnDaemon {
public:
    OwnDaemon();
    ~OwnDaemon();
    OwnDaemon(const OwnDaemon&) = delete;
    OwnDaemon& operator=(const OwnDaemon&) = delete;

    bool Started() const { return started_; }
    pid_t Pid() const;
    std::string PvmTmp() const;  // where its tasks find it
    const std::string& State() const { return state_; }  // its fixture state folder
    std::string Env() const { return "PVM_TMP=" + PvmTmp(); }

private:
    std::string state_;
    bool started_ = false;
};

#endif
