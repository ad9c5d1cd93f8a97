// scripts/setup.sh with two packages missing, on a PATH of the test's own:
// its dpkg-query reports pvm and xvfb missing, its apt-get and sudo only
// record their calls. Root runs apt-get itself, a user with sudo runs it
// through sudo, and a user without sudo is told in one line what is missing
// and how to get it, with status 1, and nothing is run. Run as root, the
// test runs the users' cases as nobody.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "child_process.h"
#include "files.h"

namespace fs = std::filesystem;

namespace {

const uid_t kUser = 65534;  // nobody: a user who is not root, on any Debian machine
const double kLimit = 20;   // seconds for the script to end

struct Caller {
    const char* name;
    bool root;
    bool sudo;  // a sudo on the PATH
    int status;
    const char* out;
    const char* err;
    const char* calls;  // apt-get's and sudo's, one line each, apt-get's without its options
};

void PrintTo(const Caller& c, std::ostream* out) { *out << c.name; }

class Setup : public ::testing::TestWithParam<Caller> {
protected:
    void SetUp() override {
        if (GetParam().root && !as_root_) GTEST_SKIP() << "the script runs apt-get itself only as root";
        folder_ = TempFolder() + "/setup.XXXXXX";
        ASSERT_NE(mkdtemp(folder_.data()), nullptr);
        bin_ = folder_ + "/bin";
        fs::create_directory(bin_);
        script_ = folder_ + "/setup.sh";
        fs::copy_file(std::string(TEST_SOURCE_DIR) + "/../scripts/setup.sh", script_);
        calls_ = folder_ + "/calls";
        std::ofstream(calls_).flush();
        if (as_root_) {
            // The user reaches the script and the tools through the test's
            // own temporary folder, which is root's alone, and records the
            // calls.
            fs::permissions(TempFolder(), fs::perms::others_exec, fs::perm_options::add);
            fs::permissions(folder_, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
            ASSERT_EQ(chown(calls_.c_str(), kUser, kUser), 0);
        }
        for (const char* tool : {"/bin/bash", "/bin/grep", "/usr/bin/env", "/usr/bin/id"})
            fs::create_symlink(tool, bin_ + "/" + fs::path(tool).filename().string());
        Fake("dpkg-query",
             "case \"$3\" in pvm|xvfb) exit 1 ;; esac\n"
             "printf 'install ok installed'\n");
        Fake("apt-get",
             "words=apt-get\n"
             "while [ $# -gt 0 ]; do\n"
             "    case $1 in -o) shift ;; -*) ;; *) words=\"$words $1\" ;; esac\n"
             "    shift\n"
             "done\n"
             "echo \"$words\" >>'" + calls_ + "'\n");
        if (GetParam().sudo) Fake("sudo", "echo sudo >>'" + calls_ + "'\nexec \"$@\"\n");
    }
    void TearDown() override {
        if (!folder_.empty()) fs::remove_all(folder_);
    }

    // A program of the test's PATH: a shell script with body.
    void Fake(const std::string& name, const std::string& body) const {
        const std::string path = bin_ + "/" + name;
        std::ofstream(path) << "#!/bin/sh\n" << body;
        fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    }

    const bool as_root_ = geteuid() == 0;  // the users' cases then run as kUser
    std::string folder_, bin_, script_, calls_;
};

TEST_P(Setup, InstallsTheMissingPackagesOrSaysHowToGetThem) {
    const Caller& caller = GetParam();
    std::vector<std::string> argv{script_};
    if (!caller.root && as_root_) argv = {AS_CALLER, "-u", std::to_string(kUser), script_};
    ChildProcess::Result run = RunProcess(argv, "", kLimit, {"PATH=" + bin_});
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, caller.status) << run.out << run.err;
    EXPECT_EQ(run.err, caller.err);
    EXPECT_EQ(run.out, caller.out);
    EXPECT_EQ(ReadWholeFile(calls_), caller.calls);
}

const char kInstalling[] = "installing: pvm xvfb\nupdating the package lists ...\n";

INSTANTIATE_TEST_SUITE_P(
    Scripts, Setup,
    ::testing::Values(Caller{"root", true, false, 0, kInstalling, "", "apt-get update\napt-get install pvm xvfb\n"},
                      Caller{"user_with_sudo", false, true, 0, kInstalling, "",
                             "sudo\napt-get update\nsudo\napt-get install pvm xvfb\n"},
                      Caller{"user_without_sudo", false, false, 1, "",
                             "missing packages: pvm xvfb; install them as root (apt-get install pvm xvfb) "
                             "or with sudo (sudo apt-get install pvm xvfb)\n",
                             ""}),
    [](const ::testing::TestParamInfo<Caller>& info) { return info.param.name; });

}  // namespace
