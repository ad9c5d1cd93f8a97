#ifndef TESTS_REMOTE_COMMAND_H
#define TESTS_REMOTE_COMMAND_H

#include <functional>
#include <string>

#include "tclpvminterp.h"

// The answer to a remote Tcl command, or the lack of one.
struct RemoteAnswer {
    bool in_time = false;  // an answer came before the time limit
    int status = -1;       // SendCommand's result: 0 answered, 1 the task ended unanswered
    int code = -1;         // the Tcl completion code of the answer
    std::string result;
};

// Sends cmd to task through client and waits at most timeout_s for the
// answer. SendCommand itself has no time limit, so when the time is up
// give_up runs and must end the wait (for example by killing the task).
RemoteAnswer SendCommandWithin(TclPvmInterp& client, int task, const std::string& cmd, double timeout_s,
                               const std::function<void()>& give_up);

#endif
