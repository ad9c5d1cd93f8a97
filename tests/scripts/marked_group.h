#ifndef TESTS_SCRIPTS_MARKED_GROUP_H
#define TESTS_SCRIPTS_MARKED_GROUP_H

#include <sys/types.h>

#include <string>
#include <vector>

#include "child_process.h"

// A script run in a process group of its own, as a terminal runs a command,
// with a mark in its environment that every process it starts inherits, so
// that a test sees from outside what is left of it, whatever process group,
// session or parent those processes end up with. Whatever is left when the
// object goes is killed.
class MarkedGroup {
public:
    // argv[0] is a path; extra_env as for ChildProcess.
    MarkedGroup(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env);
    ~MarkedGroup();
    MarkedGroup(const MarkedGroup&) = delete;
    MarkedGroup& operator=(const MarkedGroup&) = delete;

    ChildProcess& Script() { return script_; }
    // Sends the whole group the signal (a terminal's Ctrl-C is SIGINT to it).
    void SignalGroup(int signal) const;
    // The live processes (zombies excluded) that carry the mark, as
    // "pid command line" lines; empty when none is left.
    std::string Marked() const;

private:
    std::vector<pid_t> MarkedPids() const;

    std::string mark_;
    ChildProcess script_;
};

#endif
