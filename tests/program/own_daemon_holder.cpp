// Starts a PVM daemon of its own, prints "daemon <pid> <PVM_TMP> <state
// folder>" and waits to be killed: a test process that never reaches its end.
#include <unistd.h>

#include <cstdio>

#include "own_daemon.h"

int main() {
    OwnDaemon daemon;
    if (!daemon.Started()) return 1;
    std::printf("daemon %d %s %s\n", static_cast<int>(daemon.Pid()), daemon.PvmTmp().c_str(),
                daemon.State().c_str());
    std::fflush(stdout);
    for (;;) pause();
}
