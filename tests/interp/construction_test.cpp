// Building the whole interpreter stack in a process of its own: the order of
// initialisation and the fatal assertions when PVM or the display is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "child_process.h"
#include "files.h"

namespace {

const double kLimit = 20;

ChildProcess::Result Build(const std::string& basename, const std::vector<std::string>& env = {}) {
    return RunProcess({INTERP_HOST, "report", basename, "Zorvane: "}, "", kLimit, env);
}

std::string UniqueName(const char* stem) { return stem + std::to_string(getpid()); }

}  // namespace

TEST(Construction, InitialisesPvmWindowConsoleHookTkThenBlt) {
    std::string name = UniqueName("order");
    ChildProcess::Result r = Build(name);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 0) << r.err;
    // The prompt comes with the window, then the hook runs before BLT is loaded;
    // the finished stack has the class "Tk", the name, BLT's graph as plain
    // "graph", and an interactive console.
    EXPECT_EQ(r.out, "Zorvane: appinit blt=\nclass=Tk app=" + name +
                         " graph=::blt::graph interactive=1 enrolled=1\n");
    EXPECT_EQ(r.err, "");
}

TEST(Construction, FailingApplicationHookIsReportedAndBuildingGoesOn) {
    std::string name = UniqueName("hook");
    ChildProcess::Result r = Build(name, {"INTERP_HOST_HOOK_FAILS=1"});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "Tcl_AppInit failed: hook broke\n");
    EXPECT_EQ(r.out, "Zorvane: class=Tk app=" + name + " graph=::blt::graph interactive=1 enrolled=1\n");
}

TEST(Construction, MissingDaemonOrDisplayIsFatalAfterTheLibrarysMessage) {
    std::string empty_dir = TempFolder() + "/interp_nodaemon_XXXXXX";
    ASSERT_NE(mkdtemp(empty_dir.data()), nullptr);
    struct Case {
        std::string env;
        std::string library_message;  // written first, by PVM or Tk
        std::string assertion;
    };
    const Case cases[] = {
        {std::string("PVM_TMP=") + empty_dir, "contact local daemon",
         "Assertion failed: task_id >= 0, file " SOURCE_DIR "/tclpvminterp.cpp, line "},
        {"DISPLAY=:999", "couldn't connect to display \":999\"\n",
         "Assertion failed: tkmain, file " SOURCE_DIR "/tkinterp.cpp, line "},
    };
    for (const Case& c : cases) {
        ChildProcess::Result r = Build(UniqueName("broken"), {c.env});
        ASSERT_FALSE(r.timed_out) << c.env;
        EXPECT_NE(r.status, 0) << c.env;
        EXPECT_EQ(r.out, "") << c.env;  // no window, so no prompt
        size_t message = r.err.find(c.library_message);
        size_t assertion = r.err.find(c.assertion);
        ASSERT_NE(message, std::string::npos) << r.err;
        ASSERT_NE(assertion, std::string::npos) << r.err;
        EXPECT_LT(message, assertion) << r.err;
    }
    rmdir(empty_dir.c_str());
}
