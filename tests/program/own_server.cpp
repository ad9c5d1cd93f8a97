#include "own_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "child_process.h"
#include "files.h"

namespace {
const double kScriptLimit = 20;  // seconds for a fixture script to start or stop its server
}  // namespace

OwnServer::OwnServer(const std::string& script, const std::vector<std::string>& run_under)
    : script_(std::string(TEST_SOURCE_DIR) + "/fixtures/" + script) {
    // In the test's temporary folder, which the tests' wrapper removes
    // whatever moment the test ends at, under a folder whose name has a
    // blank and a non-ASCII letter: the fixture scripts and their watchers
    // take any state folder.
    const std::string parent = TempFolder() + "/" + kBlankAndUmlaut;
    std::string folder = parent + "/own_" + script.substr(0, script.find('.')) + ".XXXXXX";
    std::filesystem::create_directories(parent);
    if (!mkdtemp(folder.data())) {
        ADD_FAILURE() << "no folder for " << script;
        return;
    }
    state_ = folder;
    std::vector<std::string> argv = run_under;
    argv.insert(argv.end(), {script_, "start", state_, std::to_string(getpid())});
    ChildProcess::Result started = RunProcess(argv, "", kScriptLimit);
    started_ = started.status == 0;
    EXPECT_TRUE(started_) << started.out << started.err;
}

OwnServer::~OwnServer() {
    if (state_.empty()) return;
    RunProcess({script_, "stop", state_}, "", kScriptLimit);
    std::filesystem::remove_all(state_);
}
