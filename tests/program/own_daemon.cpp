#include "own_daemon.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "child_process.h"
#include "files.h"

namespace {
const std::string kPvmd = std::string(TEST_SOURCE_DIR) + "/fixtures/pvmd.sh";
const double kScriptLimit = 20;  // seconds for pvmd.sh to start or stop it
}  // namespace

OwnDaemon::OwnDaemon() {
    // In the test's temporary folder, which the tests' wrapper removes
    // whatever moment the test ends at, under a folder whose name has a
    // blank and a non-ASCII letter: the fixture script and its watcher take
    // any state folder.
    const std::string parent = TempFolder() + "/" + kBlankAndUmlaut;
    std::string folder = parent + "/own_pvmd.XXXXXX";
    std::filesystem::create_directories(parent);
    if (!mkdtemp(folder.data())) {
        ADD_FAILURE() << "no folder for the daemon";
        return;
    }
    state_ = folder;
    ChildProcess::Result started =
        RunProcess({kPvmd, "start", state_, std::to_string(getpid())}, "", kScriptLimit);
    started_ = started.status == 0;
    EXPECT_TRUE(started_) << started.out << started.err;
}

OwnDaemon::~OwnDaemon() {
    if (state_.empty()) return;
    RunProcess({kPvmd, "stop", state_}, "", kScriptLimit);
    std::filesystem::remove_all(state_);
}

pid_t OwnDaemon::Pid() const { return std::atoi(FirstLine(state_ + "/pvmd.pid").c_str()); }

std::string OwnDaemon::PvmTmp() const { return FirstLine(state_ + "/pvm_tmp"); }
