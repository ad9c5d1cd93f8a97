// The shell lines of the section "Running it by hand" in docs/monitor.md,
// typed as a user types them into two interactive shells on terminals of
// their own, on a private daemon where other tasks run between the steps:
// once the first step's lines are back at the prompt the daemon answers;
// every line brings back a prompt and stops no job; the line that starts the
// monitor hands the first terminal to its console, and the lines after it,
// typed into the second, get the answers the document shows and end the
// monitor with status 0.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "files.h"
#include "holds_within.h"
#include "recipe_text.h"
#include "terminal.h"

namespace {

const double kLineLimit = 30;      // for a line to bring back a prompt
const double kEndLimit = 20;       // for what a line ends to be gone
const size_t kLongestPvmTmp = 80;  // pvmd aborts on a PVM_TMP of about 90 characters
const char kMonitorPrompt[] = "Zorvane: ";
// A console of PVM's run between the steps: a task that takes an id.
const char kOtherTask[] = "echo ps | pvm";

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The environment of a new terminal window: the test's PATH and display,
// a daemon folder of its own, PVM_ROOT only where the document exports it,
// and no history file.
std::vector<std::string> TerminalEnvironment(const std::string& folder, const std::string& pvm_tmp) {
    return {"PATH=" + Variable("PATH"), "HOME=" + folder, "TERM=dumb", "DISPLAY=" + Variable("DISPLAY"),
            "PVM_TMP=" + pvm_tmp, "PVM_ALLOW_ROOT=1", "HISTFILE="};
}

class RecipeTyped : public ::testing::Test {
protected:
    void SetUp() override {
        recipe_ = ReadRecipe();
        ASSERT_EQ(recipe_.error, "");
        ASSERT_NE(Variable("DISPLAY"), "");
        folder_ = TempFolder() + "/recipe.XXXXXX";
        ASSERT_NE(mkdtemp(folder_.data()), nullptr);
        pvm_tmp_ = folder_ + "/pvm";
        ASSERT_LT(pvm_tmp_.size(), kLongestPvmTmp) << "too long for pvmd: " << pvm_tmp_ << " (a shorter TMPDIR?)";
        ASSERT_EQ(mkdir(pvm_tmp_.c_str(), 0700), 0);
        ASSERT_EQ(symlink(BUILD_DIR, (folder_ + "/build").c_str()), 0);
        std::ofstream(folder_ + "/tell.c") << recipe_.program;
        for (auto* terminal : {&first_, &second_}) {
            terminal->reset(new Terminal(folder_, TerminalEnvironment(folder_, pvm_tmp_)));
            ASSERT_TRUE((*terminal)->WaitFor(Terminal::kPrompt, 0, kLineLimit)) << (*terminal)->Shown();
        }
    }

    void TearDown() override {
        first_.reset();
        second_.reset();
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

    // Types line into terminal; fails unless a prompt follows, and when a
    // job has been stopped meanwhile. Returns the prompt's index.
    int Type(Terminal& terminal, const std::string& line, const std::vector<std::string>& prompts,
             std::string* shown) {
        const int prompt = terminal.Type(line, prompts, kLineLimit, shown);
        EXPECT_NE(prompt, -1) << "no prompt after " << line << ":\n" << terminal.Shown();
        EXPECT_EQ(shown->find("Stopped"), std::string::npos) << line << ":\n" << terminal.Shown();
        return prompt;
    }

    bool DaemonAnswers() {
        return RunProcess({PVMD_ANSWERS, pvm_tmp_ + "/pvmd." + std::to_string(getuid())}).status == 0;
    }

    // The processes of both terminals' sessions but the shells themselves.
    std::vector<pid_t> Started() const {
        std::vector<pid_t> started;
        for (const auto* terminal : {&first_, &second_})
            for (pid_t pid : (*terminal)->Session())
                if (pid != (*terminal)->Pid()) started.push_back(pid);
        return started;
    }

    Recipe recipe_;
    std::string folder_, pvm_tmp_;
    std::unique_ptr<Terminal> first_, second_;
};

TEST_F(RecipeTyped, RunsTheMonitorAndTellsItInTwoTerminals) {
    std::string shown;
    std::vector<std::string> told;  // what each line typed into the second terminal showed
    size_t monitor_prompt_at = std::string::npos;  // in the first terminal, once the monitor holds it
    for (size_t b = 0; b < recipe_.blocks.size(); b++) {
        // Between the steps of the first terminal; the second's first line
        // comes right after the monitor's prompt, as a reader's may.
        if (b > 0 && monitor_prompt_at == std::string::npos) {
            Type(*first_, kOtherTask, {Terminal::kPrompt}, &shown);
            EXPECT_NE(shown.find("pvmd already running."), std::string::npos) << "a daemon of its own:\n" << shown;
        }
        for (const std::string& line : recipe_.blocks[b]) {
            if (monitor_prompt_at != std::string::npos) {
                ASSERT_NE(Type(*second_, line, {Terminal::kPrompt}, &shown), -1);
                told.push_back(shown);
                continue;
            }
            const size_t from = first_->Shown().size();
            const int prompt = Type(*first_, line, {Terminal::kPrompt, kMonitorPrompt}, &shown);
            ASSERT_NE(prompt, -1);
            // Once the monitor's console holds the first terminal, the rest
            // is typed into the second.
            if (prompt == 1) monitor_prompt_at = first_->Shown().find(kMonitorPrompt, from);
        }
        if (b == 0 && !DaemonAnswers()) {
            Type(*first_, "jobs -l", {Terminal::kPrompt}, &shown);
            FAIL() << "no daemon answers after the first step:\n" << first_->Shown();
        }
    }
    ASSERT_NE(monitor_prompt_at, std::string::npos) << "no line started the monitor:\n" << first_->Shown();
    for (const char* answer : {"0 0.5\r\n", "1 invalid command name \"no_such\"\r\n"})
        EXPECT_TRUE(std::find(told.begin(), told.end(), answer) != told.end())
            << "no line answered " << answer << second_->Shown();

    // The last message ends the monitor: bash prompts again in the first
    // terminal, with the monitor's status.
    ASSERT_TRUE(first_->WaitFor(Terminal::kPrompt, monitor_prompt_at, kEndLimit)) << first_->Shown();
    Type(*first_, "echo \"status $?\"", {Terminal::kPrompt}, &shown);
    EXPECT_EQ(shown, "status 0\r\n");

    // As the section ends: halting the daemon ends it and the memory with it.
    Type(*first_, "echo halt | pvm", {Terminal::kPrompt}, &shown);
    EXPECT_TRUE(HoldsWithin(kEndLimit, [&] { return Started().empty(); })) << ::testing::PrintToString(Started());
}

}  // namespace
