// build/bin/pvmd_answers, the demo's probe of a PVM daemon of the user's:
// only a live daemon answers; whatever else the address file is or names,
// the probe says "no daemon" within a few seconds, without blocking; a
// daemon slowed by a loaded machine still counts as live.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "child_process.h"
#include "files.h"
#include "holds_within.h"
#include "own_daemon.h"

namespace fs = std::filesystem;

namespace {

const std::string kProbe = std::string(BUILD_DIR) + "/bin/pvmd_answers";
const double kAnswerLimit = 10;  // seconds from the probe's start: its own limit is 5
const double kRunLimit = 20;     // before the test gives up on it
const double kSlowReply = 2.5;   // a daemon's delay that a loaded machine may cause

// A folder of the test's own under TMPDIR, removed when it goes. Its name
// has a blank and a non-ASCII letter, as a user's PVM_TMP may have.
class Folder {
public:
    Folder() : path_(TempFolder() + "/" + kBlankAndUmlaut + ".XXXXXX") {
        if (!mkdtemp(path_.data())) path_.clear();
    }
    ~Folder() {
        if (!path_.empty()) fs::remove_all(path_);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A Unix socket that listens and never accepts nor answers; closed when it goes.
class SilentListener {
public:
    explicit SilentListener(const std::string& path) {
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        listening_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     listen(fd_, 1) == 0;
    }
    ~SilentListener() {
        if (fd_ >= 0) close(fd_);
    }
    bool Listening() const { return listening_; }
    int Fd() const { return fd_; }

private:
    int fd_ = -1;
    bool listening_ = false;
};

// A Unix socket that takes one connection and replies to the request as a
// live pvmd does, but only delay_s after taking it, as a daemon that a
// loaded machine holds up; closed when it goes.
class SlowDaemon {
public:
    SlowDaemon(const std::string& path, double delay_s) : listener_(path) {
        if (listener_.Listening()) replier_ = std::thread([this, delay_s] { Reply(delay_s); });
    }
    ~SlowDaemon() {
        if (replier_.joinable()) replier_.join();
    }
    bool Listening() const { return listener_.Listening(); }

private:
    void Reply(double delay_s) {
        pollfd caller{listener_.Fd(), POLLIN, 0};
        if (poll(&caller, 1, static_cast<int>(kRunLimit * 1000)) != 1) return;  // no probe came
        const int call = accept(listener_.Fd(), nullptr, nullptr);
        if (call < 0) return;
        std::this_thread::sleep_for(std::chrono::duration<double>(delay_s));
        // From the daemon (0x80000000), to the task, the connect request's code.
        const unsigned char reply[24] = {0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0,
                                         0, 0, 0, 0, 0,    0, 0, 0, 0x80, 0x01, 0, 0x01};
        ssize_t sent = send(call, reply, sizeof reply, MSG_NOSIGNAL);
        (void)sent;  // a probe that gave up has closed its end
        char rest[256];
        while (recv(call, rest, sizeof rest, 0) > 0) {
        }  // until the probe closes the connection
        close(call);
    }

    SilentListener listener_;
    std::thread replier_;
};

struct Probed {
    int status;
    double seconds;
};

Probed Probe(const std::string& address_file) {
    auto start = std::chrono::steady_clock::now();
    ChildProcess::Result run = RunProcess({kProbe, address_file}, "", kRunLimit);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(run.timed_out) << address_file;
    return {run.status, took.count()};
}

// What the address file is, or names, in each case that is no daemon.
struct NoDaemon {
    const char* name;
    // Makes the address file in folder and returns its path (empty on failure).
    std::function<std::string(const std::string& folder)> make;
};

void PrintTo(const NoDaemon& c, std::ostream* out) { *out << c.name; }

class ProbeOfNoDaemon : public ::testing::TestWithParam<NoDaemon> {};

TEST_P(ProbeOfNoDaemon, SaysNoWithinItsLimit) {
    Folder folder;
    ASSERT_FALSE(folder.Path().empty());
    std::string file = GetParam().make(folder.Path());
    ASSERT_FALSE(file.empty());
    Probed probed = Probe(file);
    EXPECT_EQ(probed.status, 1);
    EXPECT_LT(probed.seconds, kAnswerLimit);
}

INSTANTIATE_TEST_SUITE_P(
    Probe, ProbeOfNoDaemon,
    ::testing::Values(
        NoDaemon{"no_file", [](const std::string& f) { return f + "/pvmd.0"; }},
        NoDaemon{"fifo",  // a reader that waited for a writer would never end
                 [](const std::string& f) { return mkfifo((f + "/pvmd.0").c_str(), 0600) == 0 ? f + "/pvmd.0" : ""; }},
        NoDaemon{"endless_device",  // a reader without a bound would grow for ever
                 [](const std::string& f) {
                     return symlink("/dev/zero", (f + "/pvmd.0").c_str()) == 0 ? f + "/pvmd.0" : "";
                 }},
        NoDaemon{"folder", [](const std::string& f) { return f; }},
        NoDaemon{"not_a_path",
                 [](const std::string& f) {
                     WriteFile(f + "/pvmd.0", "pvmtmp123.0");
                     return f + "/pvmd.0";
                 }},
        NoDaemon{"socket_gone",
                 [](const std::string& f) {
                     WriteFile(f + "/pvmd.0", f + "/nothing_here");
                     return f + "/pvmd.0";
                 }},
        NoDaemon{"address_too_long",
                 [](const std::string& f) {
                     WriteFile(f + "/pvmd.0", "/" + std::string(200, 'x'));
                     return f + "/pvmd.0";
                 }}),
    [](const ::testing::TestParamInfo<NoDaemon>& info) { return info.param.name; });

// A socket that takes the connection but never answers: a listener of the
// test's own, and the display's X server, which does not speak PVM.
TEST(ProbeOfASocket, SaysNoForAListenerThatDoesNotAnswer) {
    Folder folder;
    ASSERT_FALSE(folder.Path().empty());
    SilentListener listener(folder.Path() + "/socket");
    ASSERT_TRUE(listener.Listening());
    WriteFile(folder.Path() + "/pvmd.0", folder.Path() + "/socket");
    Probed probed = Probe(folder.Path() + "/pvmd.0");
    EXPECT_EQ(probed.status, 1);
    EXPECT_LT(probed.seconds, kAnswerLimit);
}

// A daemon that replies late, though within the probe's limit, is live:
// the demo must not start a second one beside it.
TEST(ProbeOfASocket, SaysYesForADaemonThatRepliesLate) {
    Folder folder;
    ASSERT_FALSE(folder.Path().empty());
    SlowDaemon daemon(folder.Path() + "/socket", kSlowReply);
    ASSERT_TRUE(daemon.Listening());
    WriteFile(folder.Path() + "/pvmd.0", folder.Path() + "/socket");
    Probed probed = Probe(folder.Path() + "/pvmd.0");
    EXPECT_EQ(probed.status, 0);
    EXPECT_GE(probed.seconds, kSlowReply);
}

TEST(ProbeOfASocket, SaysNoForAnXServer) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display && display[0] == ':') << "the x11 fixture gives a local display";
    const std::string socket = "/tmp/.X11-unix/X" + std::string(display + 1);
    ASSERT_TRUE(fs::exists(socket)) << socket;
    Folder folder;
    WriteFile(folder.Path() + "/pvmd.0", socket);
    Probed probed = Probe(folder.Path() + "/pvmd.0");
    EXPECT_EQ(probed.status, 1);
    EXPECT_LT(probed.seconds, kAnswerLimit);
}

// The daemon itself: live, it answers; stopped (SIGSTOP) or killed, it
// does not, though its socket still takes connections while it is stopped.
TEST(ProbeOfADaemon, AnswersOnlyWhileTheDaemonRuns) {
    OwnDaemon daemon;
    ASSERT_TRUE(daemon.Started());
    const std::string address = daemon.PvmTmp() + "/pvmd." + std::to_string(getuid());
    EXPECT_EQ(Probe(address).status, 0);

    ASSERT_EQ(kill(daemon.Pid(), SIGSTOP), 0);
    Probed stopped = Probe(address);
    kill(daemon.Pid(), SIGCONT);
    EXPECT_EQ(stopped.status, 1);
    EXPECT_LT(stopped.seconds, kAnswerLimit);
    EXPECT_EQ(Probe(address).status, 0) << "answers again once continued";

    ASSERT_EQ(kill(daemon.Pid(), SIGKILL), 0);
    ASSERT_TRUE(HoldsWithin(kRunLimit, [&] { return ProcessEnded(daemon.Pid()); }));
    Probed dead = Probe(address);
    EXPECT_EQ(dead.status, 1);
    EXPECT_LT(dead.seconds, kAnswerLimit);
}

}  // namespace
