// The program's command line, run as a process: every way it ends before
// the agent start-up, with stderr byte for byte and the status a shell sees;
// an accepted command line goes on to enrol with PVM, which fails here for
// want of a daemon.
#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "child_process.h"
#include "files.h"

namespace fs = std::filesystem;

namespace {

// Seconds each run of the program may take before RunProcess reports it timed out.
constexpr double kTimeout = 10;

// The help text exactly as the program writes it to stderr, tabs included.
const std::string kHelp =
    "Usage:\tmon\n"
    "memory_tid\n"
    "\t\t[-ovrin ovrin_name ovrin_task_id]\n"
    "\t\t[-name agent_name]\n"
    "\t\t[-cmd cmd_to_execute]\n"
    "\t\t[-iterations number_of_iterations]\n"
    "\t\t[-evals string_of_evaluationtion_names]\n"
    "\t\t[-+]\n";

// A scratch directory, made the working directory, holding links to the
// program under chosen names, so argv[0] can be chosen.
class ProgramDir : public ::testing::Environment {
public:
    // Runs once before any test and gives each case a fixed place to run from and fixed names for
    // argv[0].
    void SetUp() override {
        std::string path = TempFolder() + "/zorvane-cl-XXXXXX";
        ASSERT_NE(mkdtemp(path.data()), nullptr);
        dir_ = path;
        fs::create_directory(dir_ / "Bin.Dir");
        // An empty folder that each run gets as PVM_TMP, so no daemon can be found there.
        fs::create_directory(dir_ / "no-pvm");
        // The backslash name and the dotted directory name feed the program-name cases below; each
        // link points to the program under test.
        for (const char* link : {"Mon", "TOOLS\\PROG.EXE", "Bin.Dir/Zorvane"})
            fs::create_symlink(ZORVANE_BINARY, dir_ / link);
        // Makes relative names such as "./Mon" resolve to the links here.
        fs::current_path(dir_);
    }
    void TearDown() override {
        // Leaves the folder before removing it, so the process does not go on in a deleted working
        // directory.
        fs::current_path("/");
        fs::remove_all(dir_);
    }
    // Static so RunZorvane and the tests reach the folder without the environment object.
    static fs::path dir_;
};

fs::path ProgramDir::dir_;
// gtest takes ownership of the environment and calls SetUp before the first test and TearDown
// after the last.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ProgramDir);

// Runs the program where no PVM daemon can be found.
ChildProcess::Result RunZorvane(const std::string& argv0, const std::vector<std::string>& args) {
    std::vector<std::string> argv{argv0};
    argv.insert(argv.end(), args.begin(), args.end());
    // Input is empty and the environment adds only PVM_TMP, set to the folder that holds no
    // daemon.
    return RunProcess(argv, "", kTimeout, {"PVM_TMP=" + (ProgramDir::dir_ / "no-pvm").string()});
}

// One command line that ends before the agent start-up; err is the whole expected stderr and
// status the exit status.
struct Case {
    const char* label;
    std::vector<std::string> args;
    std::string err;
    int status;
};

// gtest prints a failing parameter with this, by its label, and not as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, EndsAsExpected) {
    const Case& c = GetParam();
    // Running as "Mon" makes every message start with "mon", since the program name is
    // lower-cased.
    ChildProcess::Result r = RunZorvane("Mon", c.args);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, c.status);
}

const std::string kNotTid = "memory_tid is not an integer\n";
const std::string kNotIterations = "iterations flag not followed by a number, got: ";
const std::string kNotOvrin = "ovrin flag not followed by a number, got: ";
const std::string kEmptyName = "name flag followed by an empty name\n";

// A missing argument ends with status 254 and a bad value with 255. Whether the tid, iterations or
// ovrin value is checked first shows in the order cases. 4294967301 is 2^32 + 5 and must still be
// refused. "-names" is read as the "name" prefix plus an unknown switch "s".
INSTANTIATE_TEST_SUITE_P(
    Exits, CommandLineTest,
    ::testing::Values(
        Case{"help", {"-+"}, kHelp, 0},
        Case{"help_after_values", {"12", "-name", "x", "-+", "-bogus"}, kHelp, 0},
        Case{"no_arguments", {}, "mon: global argument missing\n\n", 254},
        Case{"only_switches", {"-name", "x"}, "mon: global argument missing\n\n", 254},
        Case{"unknown_switch", {"-foo", "12"}, "mon: unknown switch \"foo\"\n\n", 255},
        Case{"dash_number", {"-12"}, "mon: unknown switch \"12\"\n\n", 255},
        Case{"missing_name", {"12", "-name"}, "mon: argument missing, switch \"name\"\n\n", 254},
        Case{"ovrin_one_argument", {"12", "-ovrin", "o"}, "mon: argument missing, switch \"ovrin\"\n\n", 254},
        Case{"ovrin_argument_is_a_switch", {"-ovrin", "o", "-5", "12"},
             "mon: argument missing, switch \"ovrin\"\n\n", 254},
        Case{"tid_not_a_number", {"abc"}, kNotTid, 255},
        Case{"tid_without_leading_digits", {"x12"}, kNotTid, 255},
        Case{"last_positional_counts_bad", {"12", "abc"}, kNotTid, 255},
        Case{"iterations_not_a_number", {"12", "-iterations", "x"}, kNotIterations + "x\n", 255},
        Case{"ovrin_tid_not_a_number", {"12", "-ovrin", "o", "zz"}, kNotOvrin + "zz\n", 255},
        Case{"tid_checked_first", {"abc", "-iterations", "x", "-ovrin", "o", "zz"}, kNotTid, 255},
        Case{"iterations_checked_before_ovrin", {"-ovrin", "o", "zz", "-iterations", "x", "12"},
             kNotIterations + "x\n", 255},
        // A leading number beyond int's range is no number either.
        Case{"tid_beyond_int", {"2147483648"}, kNotTid, 255},
        Case{"tid_wrapping_to_five", {"4294967301"}, kNotTid, 255},
        Case{"tid_wrapping_to_minus_one", {"99999999999999999999"}, kNotTid, 255},
        Case{"iterations_beyond_int", {"12", "-iterations", "2147483648"}, kNotIterations + "2147483648\n", 255},
        Case{"iterations_wrapping_to_five", {"12", "-iterations", "4294967301"}, kNotIterations + "4294967301\n", 255},
        Case{"iterations_wrapping_to_minus_one", {"12", "-iterations", "99999999999999999999"},
             kNotIterations + "99999999999999999999\n", 255},
        Case{"ovrin_tid_beyond_int", {"12", "-ovrin", "o", "2147483648"}, kNotOvrin + "2147483648\n", 255},
        Case{"ovrin_tid_wrapping_to_five", {"12", "-ovrin", "o", "4294967301"}, kNotOvrin + "4294967301\n", 255},
        Case{"ovrin_tid_wrapping_to_minus_one", {"12", "-ovrin", "o", "99999999999999999999"},
             kNotOvrin + "99999999999999999999\n", 255},
        Case{"tid_beyond_int_checked_first", {"4294967301", "-iterations", "x"}, kNotTid, 255},
        Case{"empty_name", {"12", "-name", ""}, kEmptyName, 255},
        Case{"empty_name_checked_last", {"12", "-name", "", "-ovrin", "o", "zz"}, kNotOvrin + "zz\n", 255},
        Case{"prefix_of_switch_plus_text", {"-names", "x", "12"}, "mon: unknown switch \"s\"\n\n", 255}),
    [](const auto& info) { return std::string(info.param.label); });

// Command lines that pass every check: the process goes on to the agent
// start-up, whose PVM enrolment is the first thing to fail without a daemon.
struct Accepted {
    const char* label;
    std::vector<std::string> args;
};

void PrintTo(const Accepted& c, std::ostream* os) { *os << c.label; }

class AcceptedTest : public ::testing::TestWithParam<Accepted> {};

// Stderr must begin with the PVM library's own message, followed by the failed assertion.
TEST_P(AcceptedTest, ReachesThePvmEnrolment) {
    ChildProcess::Result r = RunZorvane("Mon", GetParam().args);
    ASSERT_FALSE(r.timed_out);
    // rfind from position 0 finds the text only as a prefix, so 0 means stderr begins with it.
    EXPECT_EQ(r.err.rfind("libpvm [", 0), 0u) << r.err;  // nothing from the command line first
    EXPECT_NE(r.err.find("pvm_mytid(): Can't contact local daemon\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Assertion failed: task_id >= 0"), std::string::npos) << r.err;
    // The shell-style status of a process ended by SIGABRT: 128 + 6 = 134 on Linux.
    EXPECT_EQ(r.status, 128 + SIGABRT);
}

// These cases show parsing by leading digits: "12abc" reads 12 and "0x1f" reads 0. Only the last
// positional argument is taken as the tid.
INSTANTIATE_TEST_SUITE_P(
    Starts, AcceptedTest,
    ::testing::Values(
        Accepted{"tid", {"12"}},
        Accepted{"largest_int_everywhere", {"2147483647", "-iterations", "2147483647", "-ovrin", "o", "2147483647"}},
        Accepted{"tid_leading_number", {"12abc"}},
        Accepted{"tid_hexadecimal_reads_zero", {"0x1f"}},
        Accepted{"last_positional_counts_good", {"abc", "12"}},
        Accepted{"ovrin_tid_leading_number", {"12", "-ovrin", "o", "3abc"}},
        Accepted{"all_options", {"-ovrin", "o", "3", "-name", "Agent", "-cmd", "puts hi", "-iterations", "7",
                                 "-evals", "cost area", "12"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CommandLine, LongUnknownSwitchIsCutToTheMessageRoom) {
    const std::string head = "unknown switch \"", tail = "\"\n";
    const std::string token(4000, 'w');
    ChildProcess::Result r = RunZorvane("Mon", {"-" + token, "12"});
    ASSERT_FALSE(r.timed_out);
    // The message room is 255 bytes; head is 16 and tail 2, so 237 'w's are kept before the
    // closing quote. The "mon: " prefix and the extra newline lie outside it.
    EXPECT_EQ(r.err, "mon: " + head + token.substr(0, 255 - head.size() - tail.size()) + tail + "\n");
    EXPECT_EQ(r.status, 255);
}

// The program name in messages: argv[0] after its last backslash, lower
// case, cut at its last '.'; a slash does not separate directories.
TEST(CommandLine, ProgramNameInMessages) {
    std::string dir = ProgramDir::dir_.string();
    // The expected name holds the folder path lower-cased, as the program lower-cases the whole
    // name.
    for (char& c : dir) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "TOOLS\PROG.EXE" gives "prog.exe" and is cut to "prog"; "./mon" is cut at its leading '.' to
    // nothing. The full path's last '.' is in "bin.dir", which leaves the path up to "/bin".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"TOOLS\\PROG.EXE", "prog"},
        {"./Mon", ""},
        {(ProgramDir::dir_ / "Bin.Dir/Zorvane").string(), dir + "/bin"},
    };
    for (const auto& [argv0, name] : cases) {
        ChildProcess::Result r = RunZorvane(argv0, {"-foo"});
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.err, name + ": unknown switch \"foo\"\n\n") << argv0;
        EXPECT_EQ(r.status, 255);
    }
}

}  // namespace
