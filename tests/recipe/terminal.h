#ifndef TESTS_RECIPE_TERMINAL_H
#define TESTS_RECIPE_TERMINAL_H

#include <sys/types.h>

#include <string>
#include <vector>

// An interactive bash on a pseudo-terminal of its own, as a terminal window
// runs it: the leader of a new session whose controlling terminal it is,
// with job control, and lines echoed by the terminal (no line editing).
// Lines are typed into it and what it shows is read back. Every process of
// its session, whatever it started there, is stopped by pid when the
// object goes.
class Terminal {
public:
    static constexpr char kPrompt[] = "recipe$ ";  // bash's, through PS1

    // Starts bash in folder with exactly the environment given (NAME=value
    // entries; PS1 is added).
    Terminal(const std::string& folder, std::vector<std::string> env);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Types line and waits up to limit_s for one of the prompts to show after
    // it: returns its index, or -1. *shown gets what came between the line's
    // echo and that prompt (all that came, without one).
    int Type(const std::string& line, const std::vector<std::string>& prompts, double limit_s, std::string* shown);
    // Waits up to limit_s for text to show from offset from on.
    bool WaitFor(const std::string& text, size_t from, double limit_s);
    const std::string& Shown() const { return shown_; }  // all it has shown
    // The processes of its session that have not ended, bash's included.
    std::vector<pid_t> Session() const;
    pid_t Pid() const { return pid_; }

private:
    // Reads what the terminal shows, waiting up to wait_s for something.
    void Read(double wait_s);
    void Stop();

    int master_ = -1;
    pid_t pid_ = -1;
    std::string shown_;
};

#endif
