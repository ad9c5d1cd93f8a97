// as_caller [-b N]... [-i N]... [-d N]... [-p] [-u UID] PROGRAM ARG...
// Runs PROGRAM in place as a caller in a given state would start it: with
// signal N blocked for each -b N, ignored for each -i N, at its default for
// each -d N, with -p its standard error a pipe whose reader has gone, and
// with -u (run as root) as the user UID, in the group of that number alone.
// Ends with 127 when it cannot.
#include <grp.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

// Makes standard error a pipe with no reader: writing it raises SIGPIPE.
bool ErrorToGonePipe() {
    int ends[2];
    if (pipe(ends) != 0) return false;
    close(ends[0]);
    const bool made = dup2(ends[1], 2) == 2;
    close(ends[1]);
    return made;
}

// Drops root's rights for those of the user uid: groups first, while it may.
bool BecomeUser(uid_t uid) {
    return setgroups(0, nullptr) == 0 && setgid(uid) == 0 && setuid(uid) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int option; (option = getopt(argc, argv, "+b:i:d:pu:")) != -1;) {
        if (option == 'b') {
            sigaddset(&blocked, std::atoi(optarg));
        } else if (option == 'i' || option == 'd') {
            std::signal(std::atoi(optarg), option == 'i' ? SIG_IGN : SIG_DFL);
        } else if (option == 'u') {
            if (!BecomeUser(static_cast<uid_t>(std::atol(optarg)))) return 127;
        } else if (option != 'p' || !ErrorToGonePipe()) {
            return 127;
        }
    }
    if (optind >= argc) {
        std::fprintf(stderr, "usage: as_caller [-b N]... [-i N]... [-d N]... [-p] [-u UID] PROGRAM ARG...\n");
        return 127;
    }
    sigprocmask(SIG_BLOCK, &blocked, nullptr);
    execv(argv[optind], argv + optind);
    std::perror(argv[optind]);
    return 127;
}
