// A scripted stand-in for a memory task, for tests. See README.md.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <pvm3.h>
#include <sstream>
#include <sys/prctl.h>
#include <vector>

#include "PvmChannel.h"
#include "history.h"
#include "ovrin_def.h"
#include "peer_script.h"
#include "sample_memory.h"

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

// The request fields that a sample rule reads, for the log and the answer.
static std::vector<std::string> SampleReads(int tag) {
    if (tag == ADD_AGENT || tag == REMOVE_AGENT) return {"s", "i"};
    if (tag == REQUEST_HISTORY) return {"s"};
    return {};
}

// Answers a check-in, a check-out or a history request as the sample
// memory; other tags are only logged.
static void AnswerAsSample(SampleMemory& memory, Channel& channel, int tag,
                           const std::vector<std::string>& fields) {
    if (tag == ADD_AGENT) {
        channel.SendMessage(AGENT_ADDED, memory.CheckIn());
    } else if (tag == REMOVE_AGENT) {
        memory.CheckOut();
        channel.SendMessage(AGENT_REMOVED);
    } else if (tag == REQUEST_HISTORY) {
        const std::string& names = fields[0];
        std::unique_ptr<MHistory> history(
            memory.History(names.rfind("s:", 0) == 0 ? names.c_str() + 2 : nullptr));
        if (history)
            channel.SendMessage(HISTORY_RETURNED, *history);
        else
            channel.SendMessage(EVALUATION_REQUEST_INVALID, -2);
    }
}

int main(int argc, char** argv) {
    bool sample = argc == 3 && std::string(argv[1]) == "--sample";
    if (argc != 3) {
        std::cerr << "usage: memory_peer SCRIPT LOG\n       memory_peer --sample LOG" << std::endl;
        return 2;
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the process that started it
    std::ifstream script_file;
    std::stringstream script;
    if (sample) {
        script << "* sample\n";
    } else {
        script_file.open(argv[1]);
        script << script_file.rdbuf();
    }
    std::vector<PeerRule> rules;
    std::string error;
    if ((!sample && !script_file) || !ParsePeerScript(script.str(), rules, error)) {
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
    SampleMemory memory;
    for (;;) {
        int buffer = pvm_recv(-1, -1);
        int bytes = 0, tag = 0, sender = 0;
        if (buffer < 0 || pvm_bufinfo(buffer, &bytes, &tag, &sender) < 0) break;
        const PeerRule* rule = PickRule(rules, used, tag);
        PvmChannel channel(sender);
        std::vector<std::string> kinds;
        if (rule) kinds = rule->action == PeerRule::SAMPLE ? SampleReads(tag) : rule->reads;
        std::vector<std::string> fields;
        log << tag << " " << sender;
        for (const std::string& kind : kinds) {
            fields.push_back(ReadPeerField(channel, kind));
            log << " " << fields.back();
        }
        log << std::endl;
        if (!rule || rule->action == PeerRule::SILENT) continue;
        if (rule->action == PeerRule::SAMPLE) {
            AnswerAsSample(memory, channel, tag, fields);
            continue;
        }
        if (rule->action == PeerRule::EXIT) break;
        channel.InitSend();
        for (const std::string& item : rule->items) WritePeerItem(channel, item);
        channel.DoSend(rule->reply_tag);
    }
    pvm_exit();
    return 0;
}
