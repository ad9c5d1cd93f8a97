// Help listing, synopsis lines, error messages and the string helpers.
#include <climits>
#include <cstring>

#include "forked.h"
#include "getarg_fixture.h"

namespace {

// The name under which the tests register and query the global record, the one that collects
// positional arguments.
const std::string kGlobal = "\377";

// Expected lines start with two tabs. One required argument prints a bare arg, and several print a
// numbered range ending in a blank. A required count of -1 marks an attached text and an optional
// count of -1 an optional one, while -2 is printed as a plain count. A null name gives the global
// form without brackets, and (null) when it has no slots.
TEST_F(GetargTest, SynopsisLines) {
    struct Case {
        const char* name;  // null for the global record
        int req, opt;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"x", 1, 0, "\t\t[-x arg]"},
        {"x", 3, 2, "\t\t[-x arg1..arg3  [arg1 arg2]]"},
        {"x", 2, 1, "\t\t[-x arg1 arg2 [arg]]"},
        {"x", 0, 7, "\t\t[-x [arg1..arg7 ]]"},
        {"x", 0, 0, "\t\t[-x]"},
        {"t", -1, 0, "\t\t[-ttext]"},
        {"t", 0, -1, "\t\t[-t[text]]"},
        {"t", -2, 0, "\t\t[-t arg1..arg-2 ]"},
        {nullptr, 1, 0, "\t\t arg"},
        {nullptr, 0, 3, "\t\t [arg1..arg3 ]"},
        {nullptr, 0, 0, "\t\t(null)"},
        {"+", 0, 0, "\t\t[-+]"},
        {"x", 123456789, 0, "\t\t[-x arg1..arg123456789 ]"},  // a long count is written whole
    };
    for (const Case& c : cases) {
        // Runs forked because _arg_hlp_msg prints to stderr; strings W adds inside the child stay
        // in the child's copy of the fixture.
        Forked r = RunForked([&] { _arg_hlp_msg(c.name ? W(c.name) : nullptr, nullptr, c.req, c.opt); });
        EXPECT_EQ(r.status, kReturned);
        EXPECT_EQ(r.err, c.line + "\n") << (c.name ? c.name : "(global)") << " " << c.req << " " << c.opt;
    }
}

TEST_F(GetargTest, HelpTextReplacesTheSynopsis) {
    Forked r = RunForked([&] { _arg_hlp_msg(W("x"), W("\t\tmy own words"), 3, 2); });
    EXPECT_EQ(r.err, "\t\tmy own words\n");
}

// Tabs and "[-" take 4 of the 255 characters, leaving 251 of the 300 name characters, so neither
// the bracket nor arg is printed.
TEST_F(GetargTest, LongSynopsisIsCutAt255) {
    const std::string name(300, 'n');
    Forked r = RunForked([&] { _arg_hlp_msg(W(name), nullptr, 1, 0); });
    EXPECT_EQ(r.err, ("\t\t[-" + name).substr(0, 255) + "\n");
}

// Parsing -+ prints the listing in registration order, with [-+] last, and exits 0. h's own help
// text replaces its synopsis. The program name comes from ./Tools\Mon.exe: after the last
// backslash, lowered, cut at the dot, which gives mon.
TEST_F(GetargTest, HelpListingInRegistrationOrder) {
    _set_arg(W(kGlobal), 1, 0, 0);
    _set_arg(W("a"), 1, 0, 0);
    _set_arg(W("t"), 1, 0, 1);
    _set_arg(W("o"), 0, 1, 1);
    _set_arg(W("h"), 2, 0, 0);
    _set_hlp(W("h"), W("\t\t[-h first second]"));
    _set_arg(W("f"), 0, 0, 0);
    Forked r = RunForked([&] { Parse({"-+"}, "./Tools\\Mon.exe"); });
    EXPECT_EQ(r.err,
              "Usage:\tmon\n"
              "\t\t arg\n"
              "\t\t[-a arg]\n"
              "\t\t[-ttext]\n"
              "\t\t[-o[text]]\n"
              "\t\t[-h first second]\n"
              "\t\t[-f]\n"
              "\t\t[-+]\n");
    EXPECT_EQ(r.status, 0);
}

// The usage text replaces the Usage line and the info text is printed after the listing; -a v is
// parsed before -+ ends the walk.
TEST_F(GetargTest, HelpListingWithUsageAndInfo) {
    _set_arg(W("a"), 1, 0, 0);
    _set_usg(W("run me"));
    _set_hlp(W("+"), W("that is all"));
    Forked r = RunForked([&] { Parse({"-a", "v", "-+"}, "./x"); });
    EXPECT_EQ(r.err, "run me\n\t\t[-a arg]\nthat is all\n");
    EXPECT_EQ(r.status, 0);
}

// With no parse progname is unset, so nothing follows the tab; the [-+] line is printed even with
// no records.
TEST_F(GetargTest, HelpBeforeParsingHasNoProgramName) {
    Forked r = RunForked([&] { _arg_help(); });
    EXPECT_EQ(r.err, "Usage:\t\n\t\t[-+]\n");
    EXPECT_EQ(r.status, 0);
}

// Each code is tried before and after a parse: only a parsed program name adds the "mon: " prefix.
// A code outside the known ones prints "strange error", and a name containing %% is printed as
// given.
TEST_F(GetargTest, ErrorMessagesAndCodes) {
    struct Case {
        int code;
        std::string name;
        std::string message;
    };
    const std::vector<Case> cases = {
        {-1, "foo", "unknown switch \"foo\"\n"},
        {-1, kGlobal, "unknown switch \"\377\"\n"},
        {-2, "s", "argument missing, switch \"s\"\n"},
        {-2, kGlobal, "global argument missing\n"},
        {-3, "s", "text argument missing, switch \"s\"\n"},
        {-4, "s", "switch \"s\" already defined\n"},
        {-4, kGlobal, "global arguments already defined\n"},
        {-5, "s", "too many arguments, switch \"s\"\n"},
        {-5, kGlobal, "too many global arguments\n"},
        {-6, kGlobal, "out of memory processing global args\n"},
        {-6, "+", "out of memory processing help info\n"},
        {-6, "s", "out of memory processing flag \"s\"\n"},
        {-7, kGlobal, "global switch cannot be used \"\377\"\n"},
        {-8, "s", "ambiguous switch \"s\"\n"},
        {-9, "s", "strange error\n"},
        {3, "s", "strange error\n"},
        {-1, "a%%b", "unknown switch \"a%%b\"\n"},
    };
    for (const Case& c : cases) {
        for (bool named : {false, true}) {
            // Clears the table and progname so the unnamed run has no program name left from the
            // case before.
            SetUp();
            if (named) Parse({}, "Mon");
            Forked r = RunForked([&] { _arg_error(c.code, W(c.name)); });
            EXPECT_EQ(r.err, (named ? "mon: " : "") + c.message + "\n") << c.code << " " << c.name;
            // Status is the code modulo 256: -1 gives 255 and 3 stays 3.
            EXPECT_EQ(r.status, (256 + c.code) % 256) << c.code;
        }
    }
}

// Code -3 on the global record prints nothing but still exits with 253, that is 256 - 3.
TEST_F(GetargTest, GlobalTextErrorPrintsNothing) {
    Parse({}, "mon");
    Forked r = RunForked([&] { _arg_error(-3, W(kGlobal)); });
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 253);
}

// Only the first %% is replaced by name; later marks, a %% inside name and a lone % stay, and a
// null name just drops the mark.
TEST_F(GetargTest, MergeReplacesTheFirstMark) {
    struct Case {
        std::string templ;
        const char* name;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"a%%b", "N", "aNb"},     {"no mark", "N", "no mark"}, {"%%x%%", "N", "Nx%%"},
        {"x%%", nullptr, "x"},    {"<%%>", "a%%b", "<a%%b>"},  {"%%", "", ""},
        {"50% %%", "N", "50% N"},
    };
    for (const Case& c : cases) {
        char out[256];
        _arg_merge(W(c.templ), c.name ? W(c.name) : nullptr, out);
        EXPECT_EQ(std::string(out), c.out) << c.templ;
    }
}

// The merged message never passes its 255 characters and the NUL.
TEST_F(GetargTest, MergeStaysInItsRoom) {
    struct Case {
        std::string templ;
        size_t name_length;
        std::string expected_head, expected_tail;
    };
    const std::string long_templ(300, 't');
    const std::vector<Case> cases = {
        {"[%%]\n", 1000, "[", "]\n"},
        {"[%%]\n", 253, "[", "]\n"},
        {long_templ + "%%", 10, long_templ.substr(0, 255), ""},
        {"%%" + long_templ, 10, "", long_templ.substr(0, 255)},
    };
    for (const Case& c : cases) {
        // The 16 bytes past the 256 the library may write are filled with '#' and must come back
        // untouched.
        char out[256 + 16];
        std::memset(out, '#', sizeof out);
        const std::string name(c.name_length, 'n');
        _arg_merge(W(c.templ), W(name), out);
        const std::string text(out);
        ASSERT_LE(text.size(), 255u);
        // Length is the template less its two-character mark plus the name, capped at 255:
        // "[%%]\n" with a 253-character name gives 5 - 2 + 253 = 256, so 255. The name is cut and
        // "]\n" kept, but when the template itself passes 255 only template text remains.
        EXPECT_EQ(text.size(), std::min<size_t>(255, c.templ.size() - 2 + c.name_length));
        EXPECT_EQ(text.substr(0, c.expected_head.size()), c.expected_head);
        EXPECT_EQ(text.substr(text.size() - c.expected_tail.size()), c.expected_tail);
        EXPECT_EQ(std::string(out + 256, 16), std::string(16, '#'));
    }
}

// Every radix gives decimal text followed by a blank, and itoa returns its buffer. The guard bytes
// past ITOA_ROOM stay '#', so "-2147483648 " and its NUL fit.
TEST(GetargStrings, ItoaWritesDecimalAndABlank) {
    const std::vector<std::pair<int, std::string>> cases = {
        {12, "12 "}, {0, "0 "}, {-5, "-5 "}, {INT_MAX, "2147483647 "}, {INT_MIN, "-2147483648 "}};
    for (int radix : {2, 10, 16}) {
        for (const auto& [value, text] : cases) {
            char buffer[ITOA_ROOM + 4];
            std::memset(buffer, '#', sizeof buffer);
            EXPECT_EQ(itoa(value, buffer, radix), buffer);
            EXPECT_EQ(std::string(buffer), text) << value << " radix " << radix;
            EXPECT_EQ(std::string(buffer + ITOA_ROOM, 4), "####");
        }
    }
}

TEST(GetargStrings, StrlwrLowersUpperCaseInPlace) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ABC def_GHI-9", "abc def_ghi-9"}, {"", ""}, {"\\TOOLS\\PROG.EXE", "\\tools\\prog.exe"},
        {"\377Z", "\377z"}};
    // The pair is taken by value so strlwr gets a writable copy; only ASCII capitals change, and
    // other bytes stay as they are.
    for (auto [text, expected] : cases) {
        char* data = text.data();
        EXPECT_EQ(strlwr(data), data);
        EXPECT_EQ(text, expected);
    }
}

}  // namespace
