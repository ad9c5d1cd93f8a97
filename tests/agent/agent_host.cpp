// Host program for the agent tests whose behaviour ends a process.
//   agent_host agent NAME            builds an Agent named NAME, prints "built"
//   agent_host monitor MEMORY_TID    builds a MemMonitor "Watcher" on that memory,
//                                    prints "checked in"
//   agent_host tk NAME [OVRIN_NAME OVRIN_TID]
//                                    builds a ScriptedAgent with main window and
//                                    console, checks into the Ovrin when one is
//                                    named, prints "tid <task id>", runs the loop
//   agent_host post TID TAG DELAY_MS sends an empty message with TAG to TID
//                                    after DELAY_MS milliseconds
#include <pvm3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "PvmChannel.h"
#include "memmonitor.h"
#include "ovrin_def.h"
#include "scripted_agent.h"

namespace {

int Shown(Agent&, MHistory&) { return 1; }

int BuildAgent(const char* name) {
    Agent agent(name, nullptr);
    std::printf("built\n");
    return 0;
}

int BuildMonitor(int memory_tid) {
    PvmChannel memory(memory_tid);
    char evals[] = "";
    MemMonitor monitor("Watcher", nullptr, Shown, nullptr, evals, memory);
    std::printf("checked in\n");
    return 0;
}

int RunTk(const char* name, char* ovrin_name, int ovrin_tid) {
    std::string prompt = std::string(name) + ": ";
    ScriptedAgent* agent = new ScriptedAgent(name, ovrin_name, prompt.c_str());
    PvmChannel ovrin(ovrin_tid);
    agent->CheckInToOvrin(ovrin_name, ovrin);
    std::printf("tid %d\n", agent->Agent::TaskId());
    std::fflush(stdout);
    agent->Loop();
    return 0;
}

int Post(int tid, int tag, int delay_ms) {
    pvm_mytid();
    usleep(delay_ms * 1000);
    pvm_initsend(PvmDataDefault);
    int rc = pvm_send(tid, tag);
    pvm_exit();
    return rc < 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "agent" && argc == 3) return BuildAgent(argv[2]);
    if (mode == "monitor" && argc == 3) return BuildMonitor(std::atoi(argv[2]));
    if (mode == "tk" && argc == 3) return RunTk(argv[2], nullptr, -1);
    if (mode == "tk" && argc == 5) return RunTk(argv[2], argv[3], std::atoi(argv[4]));
    if (mode == "post" && argc == 5) return Post(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    std::fprintf(stderr, "usage: agent_host agent NAME | monitor TID | tk NAME [OVRIN TID] | post TID TAG MS\n");
    return 2;
}
