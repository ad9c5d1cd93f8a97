#include "marked_group.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "files.h"

namespace {

// A mark no other run carries: this process's id and a count.
std::string NewMark() {
    static int count = 0;
    return "ZORVANE_SCRIPT_TEST_MARK=" + std::to_string(getpid()) + "." + std::to_string(++count);
}

// setsid makes the script the leader of a new session and process group;
// it does not fork, the forked child not being a group leader.
std::vector<std::string> InGroupOfItsOwn(std::vector<std::string> argv) {
    argv.insert(argv.begin(), "/usr/bin/setsid");
    return argv;
}

std::vector<std::string> With(std::vector<std::string> env, const std::string& entry) {
    env.push_back(entry);
    return env;
}

}  // namespace

MarkedGroup::MarkedGroup(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env)
    : mark_(NewMark()), script_(InGroupOfItsOwn(argv), With(extra_env, mark_)) {}

MarkedGroup::~MarkedGroup() {
    for (pid_t pid : MarkedPids()) kill(pid, SIGKILL);
}

void MarkedGroup::SignalGroup(int signal) const { kill(-script_.Pid(), signal); }

std::vector<pid_t> MarkedGroup::MarkedPids() const {
    const std::string entry = mark_ + '\0';
    std::vector<pid_t> pids;
    for (const auto& process : std::filesystem::directory_iterator("/proc")) {
        const std::string name = process.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // A zombie's environment reads as empty: it has ended.
        const std::string environment = '\0' + ReadWholeFile(process.path() / "environ");
        if (environment.find('\0' + entry) != std::string::npos) pids.push_back(std::atoi(name.c_str()));
    }
    return pids;
}

std::string MarkedGroup::Marked() const {
    std::string lines;
    for (pid_t pid : MarkedPids()) {
        std::string command = ReadWholeFile("/proc/" + std::to_string(pid) + "/cmdline");
        for (char& c : command)
            if (c == '\0') c = ' ';
        lines += std::to_string(pid) + " " + command + "\n";
    }
    return lines;
}
