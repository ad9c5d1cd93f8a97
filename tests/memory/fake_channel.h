#ifndef FAKE_CHANNEL_H
#define FAKE_CHANNEL_H

#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "Channel.h"

// A Channel without a transport. Writes are logged as text ("i:5",
// "fv:1.5,2", "s:abc", "null") and their numbers queued, so a record written
// can be read back from the same channel. The operation numbered fail_at
// (counting every typed read and write from 1) fails with fail_code; a
// failed operation still consumes what it would have read. GetResponse,
// InitSend and DoSend keep Channel's own defaults.
class FakeChannel : public Channel {
public:
    explicit FakeChannel(int fail_at = 0, int fail_code = -7) : fail_at_(fail_at), fail_code_(fail_code) {}

    std::vector<std::string> written;
    std::deque<double> unread;  // numbers the reads take, in order
    int operations = 0;

    int WriteInt(int v) override { return Write("i", &v, 1, 1); }
    int WriteFloat(float v) override { return Write("f", &v, 1, 1); }
    int WriteDouble(double v) override { return Write("d", &v, 1, 1); }
    int WriteIntVector(const int* v, int n, int stride) override { return Write("iv", v, n, stride); }
    int WriteFloatVector(const float* v, int n, int stride) override { return Write("fv", v, n, stride); }
    int WriteDoubleVector(const double* v, int n, int stride) override { return Write("dv", v, n, stride); }
    int WriteString(const char* text) override {
        if (Fails()) return fail_code_;
        written.push_back(text ? std::string("s:") + text : "null");
        return 0;
    }
    int ReadInt(int& v) override { return Read(&v, 1, 1); }
    int ReadFloat(float& v) override { return Read(&v, 1, 1); }
    int ReadDouble(double& v) override { return Read(&v, 1, 1); }
    int ReadIntVector(int* v, int n, int stride) override { return Read(v, n, stride); }
    int ReadFloatVector(float* v, int n, int stride) override { return Read(v, n, stride); }
    int ReadDoubleVector(double* v, int n, int stride) override { return Read(v, n, stride); }
    int ReadString(char*& text) override {
        text = nullptr;
        return Fails() ? fail_code_ : -5;  // carries no strings
    }

private:
    bool Fails() { return ++operations == fail_at_; }

    template <class T>
    int Write(const char* kind, const T* v, int n, int stride) {
        if (Fails()) return fail_code_;
        std::ostringstream text;
        text << kind << ":";
        for (int i = 0; i < n; i++) {
            text << (i ? "," : "") << v[i * stride];
            unread.push_back(static_cast<double>(v[i * stride]));
        }
        written.push_back(text.str());
        return 0;
    }

    template <class T>
    int Read(T* v, int n, int stride) {
        bool failed = Fails();
        if (static_cast<int>(unread.size()) < n) return failed ? fail_code_ : -5;
        for (int i = 0; i < n; i++) {
            if (!failed) v[i * stride] = static_cast<T>(unread.front());
            unread.pop_front();
        }
        return failed ? fail_code_ : 0;
    }

    int fail_at_;
    int fail_code_;
};

#endif
