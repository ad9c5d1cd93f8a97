#include "terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

#include "holds_within.h"
#include "process_table.h"

namespace {

constexpr double kTermGrace = 5;  // from TERM to KILL when stopping

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

}  // namespace

Terminal::Terminal(const std::string& folder, std::vector<std::string> env) {
    env.push_back(std::string("PS1=") + kPrompt);
    struct winsize size {};
    size.ws_row = 50;
    size.ws_col = 200;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
        // A terminal's shell starts with the signals at their defaults,
        // whatever the test process set.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int number : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(number, SIG_DFL);
        std::vector<char*> envp;
        for (std::string& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>("bash"), const_cast<char*>("--norc"), const_cast<char*>("--noprofile"),
                        const_cast<char*>("--noediting"), const_cast<char*>("-i"), nullptr};
        if (chdir(folder.c_str()) == 0) execve("/bin/bash", argv, envp.data());
        std::fprintf(stderr, "bash in %s: %s\n", folder.c_str(), std::strerror(errno));
        _exit(127);
    }
    // Closed on exec: no later child, a second terminal's among them, holds
    // this terminal open.
    if (master_ >= 0) {
        fcntl(master_, F_SETFD, FD_CLOEXEC);
        fcntl(master_, F_SETFL, O_NONBLOCK | fcntl(master_, F_GETFL));
    }
}

Terminal::~Terminal() { Stop(); }

void Terminal::Read(double wait_s) {
    if (master_ < 0) return;
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(wait_s * 1000)) <= 0) return;
    char buffer[4096];
    ssize_t n;
    while ((n = read(master_, buffer, sizeof buffer)) > 0) shown_.append(buffer, n);
    // EIO: nothing holds the terminal open any more; it shows nothing more.
    if (n < 0 && errno != EAGAIN && errno != EINTR) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

bool Terminal::WaitFor(const std::string& text, size_t from, double limit_s) {
    const double deadline = Now() + limit_s;
    while (shown_.find(text, from) == std::string::npos) {
        if (Now() > deadline) return false;
        Read(0.05);
    }
    return true;
}

int Terminal::Type(const std::string& line, const std::vector<std::string>& prompts, double limit_s,
                   std::string* shown) {
    Read(0);
    const size_t from = shown_.size();
    const std::string typed = line + "\n";
    if (write(master_, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) return -1;
    // The terminal echoes the line as it is typed, before the command runs.
    const double deadline = Now() + limit_s;
    for (;;) {
        // The prompt that shows first after the echo counts.
        const size_t echoed = shown_.find('\n', from);
        const size_t after = echoed == std::string::npos ? shown_.size() : echoed + 1;
        size_t first_at = std::string::npos;
        int first = -1;
        for (size_t i = 0; echoed != std::string::npos && i < prompts.size(); i++) {
            const size_t at = shown_.find(prompts[i], after);
            if (at < first_at) {
                first_at = at;
                first = static_cast<int>(i);
            }
        }
        if (first >= 0) {
            *shown = shown_.substr(after, first_at - after);
            return first;
        }
        if (Now() > deadline) {
            *shown = shown_.substr(from);
            return -1;
        }
        Read(0.05);
    }
}

std::vector<pid_t> Terminal::Session() const {
    std::vector<pid_t> members;
    for (const ProcessEntry& process : ReadProcessTable())
        if (!process.ended && getsid(process.pid) == pid_) members.push_back(process.pid);
    return members;
}

// TERM (with a CONT, for a stopped job) to every process of the session;
// bash, which ignores TERM, and whatever is left after the grace, KILL.
// Bash is reaped last: until then its pid, the session's id, cannot name
// another process.
void Terminal::Stop() {
    if (pid_ <= 0) return;
    for (pid_t member : Session()) {
        kill(member, SIGTERM);
        kill(member, SIGCONT);
    }
    HoldsWithin(kTermGrace, [&] {
        const std::vector<pid_t> left = Session();
        return left.empty() || (left.size() == 1 && left[0] == pid_);
    });
    for (pid_t member : Session()) kill(member, SIGKILL);
    waitpid(pid_, nullptr, 0);
    HoldsWithin(kTermGrace, [&] { return Session().empty(); });
    if (master_ >= 0) close(master_);
}
