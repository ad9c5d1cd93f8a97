#ifndef BENCH_MONITOR_SESSION_H
#define BENCH_MONITOR_SESSION_H

#include <string>

class Agent;
class Zorvane;

// The one monitor agent of the benchmark process: a Zorvane as the program
// builds it (pause scheduler, statistics display, the Tk agent's after-driven
// cycle), checked into the session's sample memory, on the display named by
// DISPLAY. Its display function is the statistics display, counted.
class MonitorSession {
public:
    // The session, built on first use after one poll has built the windows;
    // null with a reason in error when it could not be built.
    static MonitorSession* Get(std::string& error);

    // Runs the Tk event loop until n more polls have been shown.
    void RunPolls(long n);
    long Polls() const;

    // Replaces the points of every graph element with the same count of
    // points (0 empties the graphs).
    void SetGraphPoints(int points);
    int GraphPoints();

    // The Agent part the display function is called with.
    Agent& MonitorAgent();
    // Evaluates a Tcl script in the agent's interpreter; false on a Tcl error.
    bool Eval(const std::string& script);

private:
    MonitorSession() = default;
    Zorvane* agent_ = nullptr;  // lives as long as the process, like the program's
};

#endif
