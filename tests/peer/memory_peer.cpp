// A scripted stand-in for a memory task, for tests. See README.md.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <pvm3.h>
#include <sstream>
#include <sys/prctl.h>
#include <vector>

#include "PvmChannel.h"
#include "peer_script.h"

// The rule for a request: the first unused rule for its tag, in script
// order; the last rule for a tag is never used up. Null when none names it.
static const PeerRule* PickRule(const std::vector<PeerRule>& rules, std::vector<bool>& used, int tag) {
    std::vector<size_t> matching;
    for (size_t i = 0; i < rules.size(); i++)
        if (rules[i].request_tag == tag || rules[i].request_tag == -1) matching.push_back(i);
    if (matching.empty()) return nullptr;
    for (size_t k = 0; k + 1 < matching.size(); k++) {
        if (!used[matching[k]]) {
            used[matching[k]] = true;
            return &rules[matching[k]];
        }
    }
    return &rules[matching.back()];
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: memory_peer SCRIPT LOG" << std::endl;
        return 2;
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test that started it
    std::ifstream script_file(argv[1]);
    std::stringstream script;
    script << script_file.rdbuf();
    std::vector<PeerRule> rules;
    std::string error;
    if (!script_file || !ParsePeerScript(script.str(), rules, error)) {
        std::cerr << "memory_peer: " << argv[1] << ": " << (error.empty() ? "cannot read" : error) << std::endl;
        return 2;
    }
    std::ofstream log(argv[2]);
    int tid = pvm_mytid();
    if (tid < 0) {
        std::cerr << "memory_peer: cannot enrol with PVM (" << tid << ")" << std::endl;
        return 1;
    }
    std::printf("tid %d\n", tid);
    std::fflush(stdout);

    std::vector<bool> used(rules.size(), false);
    for (;;) {
        int buffer = pvm_recv(-1, -1);
        int bytes = 0, tag = 0, sender = 0;
        if (buffer < 0 || pvm_bufinfo(buffer, &bytes, &tag, &sender) < 0) break;
        const PeerRule* rule = PickRule(rules, used, tag);
        PvmChannel channel(sender);
        log << tag << " " << sender;
        for (const std::string& kind : rule ? rule->reads : std::vector<std::string>())
            log << " " << ReadPeerField(channel, kind);
        log << std::endl;
        if (!rule || rule->action == PeerRule::SILENT) continue;
        if (rule->action == PeerRule::EXIT) break;
        channel.InitSend();
        for (const std::string& item : rule->items) WritePeerItem(channel, item);
        channel.DoSend(rule->reply_tag);
    }
    pvm_exit();
    return 0;
}
