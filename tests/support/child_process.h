#ifndef TESTS_CHILD_PROCESS_H
#define TESTS_CHILD_PROCESS_H

#include <string>
#include <sys/types.h>
#include <vector>

// A program run by a test. Its standard output and error go to files so a
// long-running child never blocks on a full pipe; its standard input is a
// pipe the test writes to. Every wait has a time limit: a child still
// running then is killed and reported as timed out. A child is sent TERM
// when the test process ends without stopping it (killed, interrupted).
class ChildProcess {
public:
    struct Result {
        int status = -1;        // exit status as a shell sees it; 128 + signal when killed
        bool timed_out = false;
        std::string out;        // everything written to standard output
        std::string err;        // everything written to standard error
    };

    // Starts argv[0] (a path) with argv; extra_env holds "NAME=value" entries
    // added to the environment ("NAME=" with nothing after it unsets NAME).
    explicit ChildProcess(const std::vector<std::string>& argv,
                          const std::vector<std::string>& extra_env = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    void Write(const std::string& text);  // to the child's standard input
    void CloseInput();
    bool Running();
    std::string Output() const;  // standard output so far
    std::string Errors() const;  // standard error so far
    // Waits until the child ends or timeout_s passes (then kills it).
    Result Wait(double timeout_s);
    // Polls Output() (or Errors() when from_stderr) until it contains text.
    bool WaitForText(const std::string& text, double timeout_s, bool from_stderr = false);
    // Polls until the child has read everything written to its standard
    // input (the pipe holds nothing), false after timeout_s or once the input
    // is closed. A read that took the bytes has returned by then, so what is
    // written next comes to the child in a read of its own.
    bool WaitInputRead(double timeout_s);

private:
    pid_t pid_ = -1;
    int stdin_fd_ = -1;
    bool reaped_ = false;
    int wait_status_ = 0;
    std::string out_path_, err_path_;
};

// Runs a program to its end with the given standard input.
ChildProcess::Result RunProcess(const std::vector<std::string>& argv, const std::string& input = "",
                                double timeout_s = 20, const std::vector<std::string>& extra_env = {});

#endif
