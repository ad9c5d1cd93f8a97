/*
 * Runs a program as a child with its standard input on a pipe the test writes, and its standard
 * output and error sent to temporary files that are read back whole by path. Running polls waitpid
 * without blocking and keeps the status once the child is reaped. Wait polls Running every 5 ms
 * until a deadline, then kills and reaps on timeout. The destructor kills a child never reaped,
 * closes the input and removes both files. RunProcess chains these steps: construct, write, close
 * the input, wait.
 */
#include "child_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "files.h"
#include "holds_within.h"

namespace {

// Makes an empty file with a unique name under TempFolder and closes it at once: the child reopens
// it by path with O_TRUNC, and the parent later reads it back by path.
std::string TempPath(const char* what) {
    std::string path = TempFolder() + "/childXXXXXX";
    int fd = mkstemp(path.data());
    if (fd < 0) throw std::runtime_error(std::string("mkstemp for ") + what);
    close(fd);
    return path;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env)
    : out_path_(TempPath("stdout")), err_path_(TempPath("stderr")) {
    // Close-on-exec: a child started later must not hold this child's input
    // open, or closing it would never reach this child as the end of input.
    int in_pipe[2];
    if (pipe2(in_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        // A test killed or interrupted does not run its destructors: its
        // children are told with a TERM (a script then stops what it runs).
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may already have died before prctl took effect, and then no TERM would ever
        // come, so the child ends at once with 127.
        if (getppid() != parent) _exit(127);
        dup2(in_pipe[0], 0);
        close(in_pipe[0]);
        close(in_pipe[1]);
        int out = open(out_path_.c_str(), O_WRONLY | O_TRUNC);
        int err = open(err_path_.c_str(), O_WRONLY | O_TRUNC);
        dup2(out, 1);
        dup2(err, 2);
        close(out);
        close(err);
        for (const std::string& entry : extra_env) {
            std::string::size_type eq = entry.find('=');
            std::string name = entry.substr(0, eq);
            // An entry with no '=' or with nothing after it, such as "HOME=", removes the
            // variable; any other entry sets it, overwriting the inherited value.
            if (eq == std::string::npos || eq + 1 == entry.size())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), entry.c_str() + eq + 1, 1);
        }
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // execv does no PATH search, so argv[0] must be a path. On failure the message goes to the
        // redirected error file, and the status is 127.
        execv(args[0], args.data());
        fprintf(stderr, "exec %s: %s\n", args[0], strerror(errno));
        _exit(127);
    }
    close(in_pipe[0]);
    stdin_fd_ = in_pipe[1];
    signal(SIGPIPE, SIG_IGN);  // a child that stops reading must not kill the test
}

ChildProcess::~ChildProcess() {
    if (!reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &wait_status_, 0);
    }
    CloseInput();
    unlink(out_path_.c_str());
    unlink(err_path_.c_str());
}

void ChildProcess::Write(const std::string& text) {
    if (stdin_fd_ < 0) return;
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = write(stdin_fd_, p, left);
        // A write that fails or writes nothing (its reader gone, with SIGPIPE ignored) drops the
        // rest of the text without a report.
        if (n <= 0) return;
        p += n;
        left -= n;
    }
}

void ChildProcess::CloseInput() {
    if (stdin_fd_ >= 0) close(stdin_fd_);
    stdin_fd_ = -1;
}

bool ChildProcess::Running() {
    if (reaped_) return false;
    // Once the child is reaped, reaped_ stops any further waitpid or kill on a pid that may since
    // have been reused.
    if (waitpid(pid_, &wait_status_, WNOHANG) == pid_) reaped_ = true;
    return !reaped_;
}

std::string ChildProcess::Output() const { return ReadWholeFile(out_path_); }
std::string ChildProcess::Errors() const { return ReadWholeFile(err_path_); }

ChildProcess::Result ChildProcess::Wait(double timeout_s) {
    Result result;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_s);
    while (Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!reaped_) {
        result.timed_out = true;
        kill(pid_, SIGKILL);
        waitpid(pid_, &wait_status_, 0);
        reaped_ = true;
    }
    // Example: a child killed by SIGKILL gives 128 + 9 = 137, while one that exits with 3 gives 3.
    if (WIFEXITED(wait_status_))
        result.status = WEXITSTATUS(wait_status_);
    else if (WIFSIGNALED(wait_status_))
        result.status = 128 + WTERMSIG(wait_status_);
    result.out = Output();
    result.err = Errors();
    return result;
}

bool ChildProcess::WaitForText(const std::string& text, double timeout_s, bool from_stderr) {
    return HoldsWithin(timeout_s, [&] { return (from_stderr ? Errors() : Output()).find(text) != std::string::npos; });
}

bool ChildProcess::WaitInputRead(double timeout_s) {
    // FIONREAD on either end of a pipe counts the bytes not yet read; the
    // kernel takes the pipe's lock for it, as for a read.
    int unread = -1;
    // With the input closed there is nothing to measure, so the result is false at once; otherwise
    // it is true as soon as the pipe holds no unread bytes.
    return stdin_fd_ >= 0 &&
           HoldsWithin(timeout_s, [&] { return ioctl(stdin_fd_, FIONREAD, &unread) == 0 && unread == 0; });
}

ChildProcess::Result RunProcess(const std::vector<std::string>& argv, const std::string& input, double timeout_s,
                                const std::vector<std::string>& extra_env) {
    ChildProcess child(argv, extra_env);
    child.Write(input);
    child.CloseInput();
    return child.Wait(timeout_s);
}
