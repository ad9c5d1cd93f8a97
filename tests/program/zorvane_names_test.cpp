// The program under names that Tcl would read as more than one word, or as
// substitutions, were they pasted into a script: each works as the agent's
// command, the Tk application name and the console prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_fixture.h"
#include "tcl_list.h"

namespace {

TEST_F(Program, AnyNameWorks) {
    // A plain name, odd ones, and one longer than the prompt shows.
    const char* const names[] = {"Monitor", "Memory Monitor", "mon[1]", "mon$x", "mon;2", "a{b",
                                 "mon\\", "Memory Monitor {main} [2]"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Start({"-name", name, "-evals", kNames});
        LearnTaskId();
        EXPECT_TRUE(WaitForPolls(3));

        // The application name, the agent's command found by its exact name,
        // and any window of Tk's background-error dialog.
        std::string found;
        ASSERT_TRUE(Remote("list [tk appname] [lsearch -exact -inline [info commands] " + TclList({name}) +
                               "] [lsearch -all -inline -glob [winfo children .] .bgerror*]",
                           &found));
        EXPECT_EQ(Words(found), (std::vector<std::string>{name, name, ""}));

        const std::string prompt = (std::string(name) + ": ").substr(0, 20);
        monitor_->Write("set x 5\n");
        EXPECT_TRUE(monitor_->WaitForText(prompt + "5\n" + prompt, kLimit)) << monitor_->Output();
        monitor_->Write("exit\n");
        ChildProcess::Result r = End();
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "creating window .statistics\n");  // the window script's line, no error
    }
}

// The agent cannot be built without a name: the program refuses an empty
// one before it enrols with PVM, so the memory and the Ovrin hear nothing.
TEST_F(Program, EmptyNameIsRefused) {
    Start({"-name", "", "-evals", kNames});
    ChildProcess::Result r = End();
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, "name flag followed by an empty name\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(memory_->Log(), "");
    EXPECT_EQ(ovrin_->Log(), "");
}

}  // namespace
