/*
 * Forks the test process, points the child's stderr at a temporary file, runs body there and exits
 * with kReturned if body returns. The parent polls waitpid every 2 ms, kills the child once the
 * deadline passes, then reads and unlinks the file.
 */
#include "forked.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "files.h"

Forked RunForked(const std::function<void()>& body, double timeout_s) {
    Forked result;
    std::string path = TempFolder() + "/forked-stderr-XXXXXX";
    int fd = mkstemp(path.data());
    if (fd < 0) return result;
    // Flushing before the fork keeps text still buffered in stderr from being written by both
    // processes.
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fd, 2);
        body();
        std::fflush(stderr);
        // _exit skips the atexit handlers and static destructors the child inherited from the test
        // process.
        _exit(kReturned);
    }
    close(fd);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_s);
    int wait_status = 0;
    while (waitpid(pid, &wait_status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &wait_status, 0);
            result.timed_out = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    result.err = text.str();
    unlink(path.c_str());
    return result;
}
