#ifndef CERR_CAPTURE_H
#define CERR_CAPTURE_H

#include <iostream>
#include <sstream>
#include <string>

// Collects what is written to std::cerr while it lives.
class CerrCapture {
public:
    CerrCapture() : saved_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~CerrCapture() { std::cerr.rdbuf(saved_); }
    std::string Text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* saved_;
};

#endif
