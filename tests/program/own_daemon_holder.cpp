// Starts a PVM daemon of its own, prints the lines "daemon PID", "pvm_tmp
// FOLDER" and "state FOLDER" (each value the rest of its line, blanks and
// all), and waits to be killed: a test process that never reaches its end.
#include <unistd.h>

#include <cstdio>

#include "own_daemon.h"

int main() {
    OwnDaemon daemon;
    if (!daemon.Started()) return 1;
    std::printf("daemon %d\npvm_tmp %s\nstate %s\n", static_cast<int>(daemon.Pid()), daemon.PvmTmp().c_str(),
                daemon.State().c_str());
    std::fflush(stdout);
    for (;;) pause();
}
