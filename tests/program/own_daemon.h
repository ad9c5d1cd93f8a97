#ifndef TESTS_OWN_DAEMON_H
#define TESTS_OWN_DAEMON_H

#include <sys/types.h>

#include <string>
#include <vector>

#include "own_server.h"

// A PVM daemon of a test's own (tests/fixtures/pvmd.sh), so that the test
// may kill it; stopped and removed as an OwnServer is.
class OwnDaemon : public OwnServer {
public:
    explicit OwnDaemon(const std::vector<std::string>& run_under = {}) : OwnServer("pvmd.sh", run_under) {}

    pid_t Pid() const;
    std::string PvmTmp() const;  // where its tasks find it
    std::string Env() const { return "PVM_TMP=" + PvmTmp(); }
};

#endif
