#ifndef TESTS_OWN_SERVER_H
#define TESTS_OWN_SERVER_H

#include <string>
#include <vector>

// A server of a test's own, started by one of the fixture scripts
// (tests/fixtures/pvmd.sh, xvfb.sh) with the test process as its owner. It
// is stopped and its folders removed when the object goes and, should the
// test process end first however it ends (killed at its time limit, a
// crash), within a second or so of that by the fixture's watcher, whether
// or not the server died before. Its state folder is made in the test's
// temporary folder (TMPDIR), which the tests' wrapper removes.
class OwnServer {
public:
    // Runs "SCRIPT start STATE OWNER" (a file of tests/fixtures) after the
    // command run_under, when one is given (a program that runs the rest of
    // its command line in another host's namespaces, say).
    explicit OwnServer(const std::string& script, const std::vector<std::string>& run_under = {});
    ~OwnServer();
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    bool Started() const { return started_; }
    const std::string& State() const { return state_; }  // its fixture state folder

private:
    std::string script_, state_;
    bool started_ = false;
};

#endif
