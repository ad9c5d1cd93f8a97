// Starts a PVM daemon of its own, prints the lines "holder PID", "daemon
// PID", "pvm_tmp FOLDER" and "state FOLDER" (each value the rest of its
// line, blanks and all), and waits to be killed: a test process that never
// reaches its end. A signal that dumps core (SEGV, ABRT: a crash) leaves no
// core file.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include "own_daemon.h"

int main() {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    OwnDaemon daemon;
    if (!daemon.Started()) return 1;
    std::printf("holder %d\ndaemon %d\npvm_tmp %s\nstate %s\n", static_cast<int>(getpid()),
                static_cast<int>(daemon.Pid()), daemon.PvmTmp().c_str(), daemon.State().c_str());
    std::fflush(stdout);
    for (;;) pause();
}
