// The tests' private PVM daemon as its fixture script runs it: whatever the
// length of the state folder it is given, and with nothing left running by
// a test process that is killed while it has a daemon of its own.
#include <gtest/gtest.h>
#include <pvm3.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "child_process.h"

namespace fs = std::filesystem;

namespace {

const std::string kPvmd = std::string(TEST_SOURCE_DIR) + "/fixtures/pvmd.sh";
const double kLimit = 20;

std::string FirstLine(const std::string& path) {
    std::string line;
    std::getline(std::ifstream(path), line);
    return line;
}

// Whether process pid has ended: it is gone, or a zombie.
bool Ended(pid_t pid) {
    std::string stat = FirstLine("/proc/" + std::to_string(pid) + "/stat");
    size_t name_end = stat.rfind(") ");
    return name_end == std::string::npos || stat[name_end + 2] == 'Z';
}

// Waits up to limit_s for the daemon to end and its folder to go.
bool GoneWithin(pid_t daemon, const std::string& folder, double limit_s) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit_s);
    while (!(Ended(daemon) && !fs::exists(folder))) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// pvmd aborts when its socket path does not fit in a Unix socket address:
// the daemon's files go to a short folder whatever the state folder's path.
TEST(PvmDaemon, StartsAndStopsWithALongStateFolder) {
    std::string state = std::string(FIXTURE_STATE_DIR) + "/long_state_";
    state.resize(std::max<size_t>(state.size() + 1, 200), 'x');
    fs::remove_all(state);
    ASSERT_TRUE(fs::create_directories(state));

    ChildProcess::Result started = RunProcess({kPvmd, "start", state}, "", kLimit);
    ASSERT_EQ(started.status, 0) << started.out << started.err;
    const std::string pvm_tmp = FirstLine(state + "/pvm_tmp");
    const pid_t daemon = std::atoi(FirstLine(state + "/pvmd.pid").c_str());
    ASSERT_FALSE(Ended(daemon));

    setenv("PVM_TMP", pvm_tmp.c_str(), 1);  // this process is one of its tasks
    int tid = pvm_mytid();
    EXPECT_GT(tid, 0);
    if (tid > 0) pvm_exit();

    ChildProcess::Result stopped = RunProcess({kPvmd, "stop", state}, "", kLimit);
    EXPECT_EQ(stopped.status, 0) << stopped.err;
    EXPECT_TRUE(GoneWithin(daemon, pvm_tmp, 0));
    EXPECT_FALSE(fs::exists(state + "/pvm_tmp"));
    fs::remove_all(state);
}

// A test process killed while it has a daemon of its own (as its time limit
// kills it) leaves no daemon behind.
TEST(PvmDaemon, GoesWithAKilledTestProcess) {
    ChildProcess holder({OWN_DAEMON_HOLDER});
    ASSERT_TRUE(holder.WaitForText("\n", kLimit)) << holder.Errors();
    int daemon = 0;
    char pvm_tmp[256] = "";
    ASSERT_EQ(std::sscanf(holder.Output().c_str(), "daemon %d %255s", &daemon, pvm_tmp), 2)
        << holder.Output();
    ASSERT_FALSE(Ended(daemon));
    ASSERT_TRUE(fs::exists(pvm_tmp));

    ASSERT_EQ(kill(holder.Pid(), SIGKILL), 0);
    EXPECT_EQ(holder.Wait(kLimit).status, 128 + SIGKILL);
    EXPECT_TRUE(GoneWithin(daemon, pvm_tmp, 10));
}

}  // namespace
