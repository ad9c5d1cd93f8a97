#ifndef TESTS_OWN_DAEMON_H
#define TESTS_OWN_DAEMON_H

#include <sys/types.h>

#include <string>

// A PVM daemon of a test's own (tests/fixtures/pvmd.sh), so that the test
// may kill it. It is stopped when the object goes and, should the test
// process end first however it ends (killed at its time limit, say), within
// a second or so of that.
class OwnDaemon {
public:
    OwnDaemon();
    ~OwnDaemon();
    OwnDaemon(const OwnDaemon&) = delete;
    OwnDaemon& operator=(const OwnDaemon&) = delete;

    bool Started() const { return started_; }
    pid_t Pid() const;
    std::string PvmTmp() const;  // where its tasks find it
    std::string Env() const { return "PVM_TMP=" + PvmTmp(); }

private:
    std::string state_;
    bool started_ = false;
};

#endif
