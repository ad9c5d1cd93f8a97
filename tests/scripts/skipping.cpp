// A GoogleTest program whose tests all skip themselves, as the two-host
// tests do when not run as root: with a reason of one line, of two, and
// none. suite_test runs it in a reduced suite (skipped/CTestTestfile.cmake).
#include <gtest/gtest.h>

#include <ostream>

namespace {

struct Skip {
    const char* name;
    const char* reason;
};

void PrintTo(const Skip& c, std::ostream* out) { *out << c.name; }

class Skipping : public ::testing::TestWithParam<Skip> {};

TEST_P(Skipping, SaysWhy) { GTEST_SKIP() << GetParam().reason; }

INSTANTIATE_TEST_SUITE_P(Cases, Skipping,
                         ::testing::Values(Skip{"one_line", "needs a thing this machine lacks"},
                                           Skip{"two_lines", "needs a thing\nand another"}, Skip{"none", ""}),
                         [](const ::testing::TestParamInfo<Skip>& info) { return info.param.name; });

}  // namespace
