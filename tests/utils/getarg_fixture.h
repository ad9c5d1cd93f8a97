#ifndef TESTS_GETARG_FIXTURE_H
#define TESTS_GETARG_FIXTURE_H

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "getarg.h"

// Starts each test with an empty option table and keeps the writable
// strings (names, texts, argv) the library is handed alive for the test.
class GetargTest : public ::testing::Test {
protected:
    void SetUp() override {
        _arg_head = nullptr;  // earlier records leak; they live until exit anyway
        progname = nullptr;
        _arg_usage = nullptr;
        _arg_info = nullptr;
    }

    // A writable copy of text that lives as long as the test.
    char* W(const std::string& text) {
        strings_.push_back(text);
        return strings_.back().data();
    }

    void Parse(const std::vector<std::string>& args, const std::string& argv0 = "mon") {
        argv_.clear();
        argv_.push_back(W(argv0));
        for (const std::string& arg : args) argv_.push_back(W(arg));
        _parse_arg(static_cast<int>(argv_.size()), argv_.data());
    }
    std::string Arg(const std::string& name, int index, int kind) {
        char* arg = _get_arg(W(name), index, kind);
        return arg ? arg : "<null>";
    }
    int Cnt(const std::string& name, int kind) { return _get_cnt(W(name), kind); }

    std::vector<char*> argv_;

private:
    std::deque<std::string> strings_;
};

#endif
