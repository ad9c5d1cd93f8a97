// The scripts given too few arguments: each prints its usage line on its
// standard error, nothing else, and ends with status 2, before it touches
// anything.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "child_process.h"

namespace {

struct Usage {
    const char* script;  // under scripts/
    const char* line;
};

void PrintTo(const Usage& c, std::ostream* out) { *out << c.script; }

class ScriptUsage : public ::testing::TestWithParam<Usage> {};

TEST_P(ScriptUsage, PrintsItsUsageLineAndEndsWithTwo) {
    const Usage& usage = GetParam();
    ChildProcess::Result run = RunProcess({std::string(TEST_SOURCE_DIR) + "/../scripts/" + usage.script});
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_EQ(run.err, std::string(usage.line) + "\n");
    EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptUsage,
                         ::testing::Values(Usage{"build.sh", "usage: scripts/build.sh BUILD_DIR [TARGET...]"},
                                           Usage{"suite.sh", "usage: scripts/suite.sh BUILD_DIR"},
                                           Usage{"demo.sh", "usage: scripts/demo.sh BUILD_DIR [STATE_DIR]"}),
                         [](const ::testing::TestParamInfo<Usage>& info) {
                             std::string name = info.param.script;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
