#ifndef TESTS_STDERR_CAPTURE_H
#define TESTS_STDERR_CAPTURE_H

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Sends everything written to file descriptor 2 (Tcl's stderr channel
// included) to a temporary file until Take() restores it. The file is
// unlinked at once, so a test killed meanwhile leaves nothing behind
// (GoogleTest's own capture leaves its file in /tmp).
class StderrCapture {
public:
    StderrCapture() {
        char path[] = "/tmp/stderr-XXXXXX";
        file_ = mkstemp(path);
        unlink(path);
        fflush(stderr);
        saved_ = dup(2);
        dup2(file_, 2);
    }
    ~StderrCapture() { Take(); }
    std::string Take() {
        if (saved_ < 0) return text_;
        fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
        lseek(file_, 0, SEEK_SET);
        char buffer[4096];
        ssize_t n;
        while ((n = read(file_, buffer, sizeof buffer)) > 0) text_.append(buffer, n);
        close(file_);
        return text_;
    }

private:
    int file_ = -1;
    int saved_ = -1;
    std::string text_;
};

#endif
