#include "two_hosts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "files.h"

namespace {

const char kNameA[] = "zorvane-a", kNameB[] = "zorvane-b";
const char kAddressA[] = "10.213.0.1", kAddressB[] = "10.213.0.2";
const char kLinkA[] = "veth-a", kLinkB[] = "veth-b";  // names inside the hosts' own namespaces
const double kStepLimit = 20;                         // seconds for a step of the set-up

// Runs first in a host's new namespaces: its hostname ($0), the test's
// hosts file ($1) over /etc/hosts, the loopback up; then it says so and
// holds the namespaces. unshare has made the new mount namespace's mounts
// private before: the bind reaches no other namespace.
const std::string kHostSetUp = std::string("hostname \"$0\" && mount --bind \"$1\" /etc/hosts && ") + IP_PROGRAM +
                               " link set lo up && echo ready && exec sleep infinity";

// Process pid's children, as /proc lists them.
std::vector<pid_t> ChildrenOf(pid_t pid) {
    const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid);
    std::istringstream list(ReadWholeFile(task + "/children"));
    std::vector<pid_t> children;
    for (pid_t child; list >> child;) children.push_back(child);
    return children;
}

// Runs argv to its end; true when it ends with status 0 and its output
// holds expected.
bool Succeeds(const std::vector<std::string>& argv, const std::string& input = "",
              const std::vector<std::string>& env = {}, const std::string& expected = "") {
    ChildProcess::Result r = RunProcess(argv, input, kStepLimit, env);
    const bool ok = r.status == 0 && r.out.find(expected) != std::string::npos;
    EXPECT_TRUE(ok) << argv[0] << " ... " << argv.back() << ": status " << r.status << "\n" << r.out << r.err;
    return ok;
}

// A holder started: true once it says that its host is set up.
bool HostSetUp(ChildProcess& holder) {
    const bool ready = holder.WaitForText("ready\n", kStepLimit);
    EXPECT_TRUE(ready) << "a host not set up: " << holder.Errors();
    return ready;
}

}  // namespace

TwoHosts::TwoHosts() {
    std::string dir = TempFolder() + "/two_hosts.XXXXXX";
    if (!mkdtemp(dir.data())) {
        ADD_FAILURE() << "no folder for the hosts";
        return;
    }
    dir_ = dir;
    // A daemon's folder path must stay short (pvmd aborts past about 90).
    pvm_tmp_b_ = dir_ + "/pvm_b";
    EXPECT_LT(pvm_tmp_b_.size(), 80u) << pvm_tmp_b_;
    std::ofstream(dir_ + "/hosts") << "127.0.0.1 localhost\n"
                                   << kAddressA << " " << kNameA << "\n"
                                   << kAddressB << " " << kNameB << "\n";
    ready_ = mkdir(pvm_tmp_b_.c_str(), 0700) == 0 && StartHolders() && Link();
    if (!ready_) return;
    // A's daemon with its remote shell, and what that needs to know of B.
    std::vector<std::string> daemon_under = OnA();
    daemon_under.insert(daemon_under.end(),
                        {"env", std::string("PVM_RSH=") + HOST_RSH, std::string("ZORVANE_RSH_HOST=") + kNameB,
                         "ZORVANE_RSH_PID=" + std::to_string(b_pid_), "ZORVANE_RSH_PVM_TMP=" + pvm_tmp_b_});
    daemon_a_ = std::make_unique<OwnDaemon>(daemon_under);
    ready_ = daemon_a_->Started() && AddB();
}

TwoHosts::~TwoHosts() {
    daemon_a_.reset();
    holder_b_.reset();  // B's first process ends, and all B runs with it
    holder_a_.reset();
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

std::vector<std::string> TwoHosts::Enter(pid_t pid) {
    return {NSENTER_PROGRAM, "-t", std::to_string(pid), "-n", "-u", "-m", "--"};
}

bool TwoHosts::StartHolders() {
    const std::string hosts = dir_ + "/hosts";
    holder_a_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{UNSHARE_PROGRAM, "--net", "--uts", "--mount", "--", "/bin/sh", "-c", kHostSetUp,
                                 kNameA, hosts});
    // unshare, which forks B's first process, waits for it with TERM
    // ignored: it takes a KILL when the test ends, which ends that process.
    holder_b_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        SETPRIV_PROGRAM, "--pdeathsig", "KILL", "--", UNSHARE_PROGRAM, "--net", "--uts", "--mount", "--pid", "--fork",
        "--kill-child", "--", "/bin/sh", "-c", kHostSetUp, kNameB, hosts});
    if (!HostSetUp(*holder_a_) || !HostSetUp(*holder_b_)) return false;
    a_pid_ = holder_a_->Pid();
    const std::vector<pid_t> first = ChildrenOf(holder_b_->Pid());
    EXPECT_EQ(first.size(), 1u) << "B's first process";
    if (first.size() != 1) return false;
    b_pid_ = first[0];
    return true;
}

bool TwoHosts::Link() {
    const std::string ip = IP_PROGRAM;
    return Succeeds({NSENTER_PROGRAM, "-t", std::to_string(a_pid_), "-n", "--", "/bin/sh", "-c",
                     ip + " link add " + kLinkA + " type veth peer name " + kLinkB + " netns " +
                         std::to_string(b_pid_) + " && " + ip + " addr add " + kAddressA + "/24 dev " + kLinkA +
                         " && " + ip + " link set " + kLinkA + " up"}) &&
           Succeeds({NSENTER_PROGRAM, "-t", std::to_string(b_pid_), "-n", "--", "/bin/sh", "-c",
                     ip + " addr add " + kAddressB + "/24 dev " + kLinkB + " && " + ip + " link set " + kLinkB +
                         " up"});
}

// Through PVM's console on A, as a user adds a host.
bool TwoHosts::AddB() {
    std::vector<std::string> console = OnA();
    console.push_back(PVM_CONSOLE);
    return Succeeds(console, std::string("add ") + kNameB + "\n", {EnvA()}, "1 successful");
}

bool TwoHosts::KillDaemonB() {
    // B's daemon is the one process below B's first one.
    const std::vector<pid_t> below = ChildrenOf(b_pid_);
    EXPECT_EQ(below.size(), 1u);
    if (below.size() != 1) return false;
    EXPECT_EQ(FirstLine("/proc/" + std::to_string(below[0]) + "/comm"), "pvmd");
    const bool killed = kill(below[0], SIGKILL) == 0;
    EXPECT_TRUE(killed);
    return killed;
}

// B's end goes down, as when its cable is pulled: A keeps its route to B and
// sends into the link, which drops every packet. (A's own end down would
// take A's route away instead: its daemon's sends would fail at once, and
// PVM, counting no lost packet, would never declare B failed.)
bool TwoHosts::CutLink() {
    return Succeeds({NSENTER_PROGRAM, "-t", std::to_string(b_pid_), "-n", "--", IP_PROGRAM, "link", "set", kLinkB,
                     "down"});
}
