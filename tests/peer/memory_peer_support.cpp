/*
 * Runs the memory peer binary in a fresh temporary folder holding its script and log, and takes
 * its task id from the first line it prints. The destructor releases the child before removing the
 * two files and the folder.
 */
#include "memory_peer_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "files.h"
#include "holds_within.h"

MemoryPeer::MemoryPeer(const std::string& script, double timeout_s, const std::vector<std::string>& extra_env,
                       const std::vector<std::string>& run_under) {
    std::string dir = TempFolder() + "/memory_peer " + kBlankAndUmlaut + ".XXXXXX";
    // If no folder can be made, dir_ stays empty, so no child starts, Tid() stays -1 and the
    // destructor removes nothing.
    if (!mkdtemp(dir.data())) return;
    dir_ = dir;
    std::ofstream(dir_ + "/script") << script;
    std::vector<std::string> argv = run_under;
    argv.insert(argv.end(), {MEMORY_PEER_BINARY, dir_ + "/script", dir_ + "/log"});
    child_ = std::make_unique<ChildProcess>(argv, extra_env);
    // Without a full first line in time, tid_ stays -1 while the child keeps running.
    if (!child_->WaitForText("\n", timeout_s)) return;
    std::sscanf(child_->Output().c_str(), "tid %d", &tid_);
}

MemoryPeer::~MemoryPeer() {
    child_.reset();
    if (dir_.empty()) return;
    std::remove((dir_ + "/script").c_str());
    std::remove((dir_ + "/log").c_str());
    rmdir(dir_.c_str());
}

std::string MemoryPeer::Errors() const { return child_ ? child_->Errors() : ""; }

std::string MemoryPeer::Log() const { return ReadWholeFile(dir_ + "/log"); }

bool MemoryPeer::WaitForLog(const std::string& text, double timeout_s) const {
    return HoldsWithin(timeout_s, [&] { return Log().find(text) != std::string::npos; });
}
