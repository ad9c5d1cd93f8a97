// The agent base against the scripted memory peer: memory and Ovrin check-in
// and check-out as the peer receives them, the hooks, the solution request,
// and the fatal checks of construction.
#include <gtest/gtest.h>
#include <pvm3.h>

#include <csignal>
#include <string>

#include "PvmChannel.h"
#include "agent.h"
#include "cerr_capture.h"
#include "child_process.h"
#include "counted_pair.h"
#include "memory_peer_support.h"
#include "ovrin_def.h"

namespace {

// Bound handed to every wait on a peer's log and on a child process, so a hung peer fails a test
// instead of stalling it.
const double kLimit = 20;

// An agent that lets the tests reach the derived classes' requests.
class OpenAgent : public Agent {
public:
    // TclPvmInterp is named although OpenAgent derives only from Agent, so it is a virtual base
    // that the most derived class must construct, here with the command and result tags.
    OpenAgent(const char* name, const char* ovrin_name)
        : TclPvmInterp(EXECUTE_COMMAND, COMMAND_RESULT), Agent(name, ovrin_name) {}
    using Agent::CheckIntoMemory;
    using Agent::CheckOutOfMemory;
};

// How the peer logs a message of this process with the tag.
std::string Prefix(int tag) {
    // pvm_mytid gives this process's task id, the sender the peer writes after the tag.
    return std::to_string(tag) + " " + std::to_string(pvm_mytid()) + " ";
}

}  // namespace

TEST(AgentBase, KeepsCopiesOfItsNames) {
    char name[] = "Scout", ovrin[] = "Home";
    OpenAgent agent(name, ovrin);
    // Changing the caller's arrays after construction must leave both names unchanged, and a null
    // Ovrin name must stay null.
    name[0] = ovrin[0] = 'X';
    EXPECT_STREQ(agent.Name(), "Scout");
    EXPECT_STREQ(agent.OvrinName(), "Home");
    OpenAgent lone("Lone", nullptr);
    EXPECT_EQ(lone.OvrinName(), nullptr);
}

TEST(AgentBase, OverridesNothing) {
    OpenAgent agent("Scout", nullptr);
    Agent& base = agent;
    char names[] = "cost";
    // The base hooks give 0, 0.0 and null without any channel involved.
    EXPECT_EQ(base.Execute(), 0);
    EXPECT_EQ(base.Schedule(), 0.0);
    EXPECT_EQ(base.RequestEvaluation(3, names), nullptr);
}

TEST(AgentBase, MemoryCheckInAndOut) {
    struct Case {
        const char* script;
        bool check_in;
        int result;
        const char* errors;
    };
    // The second case gets the right reply tag with -1 and still expects ERROR_AGENT_ID and the
    // agent's own line; a wrong reply tag adds Channel's line before the agent's.
    const Case cases[] = {
        {"14 read s,i reply 15 i:42", true, 42, ""},
        {"14 read s,i reply 15 i:-1", true, ERROR_AGENT_ID, "Error checking in Agent \"Scout\"\n"},
        {"14 read s,i reply 17", true, ERROR_AGENT_ID,
         "Error checking in got tag 17\nError checking in Agent \"Scout\"\n"},
        {"16 read s,i reply 17", false, 1, ""},
        {"16 read s,i reply 15 i:3", false, 0,
         "Error checking out got tag 15\nError checking out Agent \"Scout\"\n"},
    };
    OpenAgent agent("Scout", "Home");
    for (const Case& c : cases) {
        // A fresh peer per case, so each log holds exactly one message.
        MemoryPeer peer(c.script);
        ASSERT_GT(peer.Tid(), 0) << peer.Errors();
        PvmChannel memory(peer.Tid());
        CerrCapture errors;
        // The 1 is the type, logged as i:1 after the name.
        int result = c.check_in ? agent.CheckIntoMemory(memory, 1) : agent.CheckOutOfMemory(memory, 1);
        EXPECT_EQ(result, c.result) << c.script;
        EXPECT_EQ(errors.Text(), c.errors) << c.script;
        int tag = c.check_in ? ADD_AGENT : REMOVE_AGENT;
        // The request carries the agent's name and the type whatever the reply was.
        EXPECT_EQ(peer.Log(), Prefix(tag) + "s:Scout i:1\n") << c.script;
    }
}

TEST(AgentBase, OvrinCheckInSendsTheGivenNameAndCheckOutTheAgentsOwn) {
    // The script reads two strings from any tag and never replies, so only what was sent is
    // checked.
    MemoryPeer ovrin("* read s,s silent");
    ASSERT_GT(ovrin.Tid(), 0) << ovrin.Errors();
    PvmChannel channel(ovrin.Tid());
    OpenAgent agent("Scout", "Home");
    char given[] = "Elsewhere";
    EXPECT_EQ(agent.CheckInToOvrin(given, channel), 1);
    EXPECT_EQ(agent.CheckOutOfOvrin(), 1);
    // A second check-out sends the same message again, hence out twice in the expected log.
    EXPECT_EQ(agent.CheckOutOfOvrin(), 1);
    std::string out = Prefix(REMOVE_AGENT) + "s:Home s:Scout\n";
    std::string expected = Prefix(ADD_AGENT) + "s:Elsewhere s:Scout\n" + out + out;
    // Nothing replies, so the test waits until the peer has logged all three messages.
    EXPECT_TRUE(ovrin.WaitForLog(expected, kLimit)) << ovrin.Log();
}

TEST(AgentBase, NullOvrinNameTravelsAsNullString) {
    MemoryPeer ovrin("* read s,s silent");
    ASSERT_GT(ovrin.Tid(), 0) << ovrin.Errors();
    PvmChannel channel(ovrin.Tid());
    OpenAgent agent("Scout", nullptr);
    // A null string is packed as length 0 with no text, which the peer logs as "null".
    agent.CheckInToOvrin(nullptr, channel);
    agent.CheckOutOfOvrin();
    std::string expected =
        Prefix(ADD_AGENT) + "null s:Scout\n" + Prefix(REMOVE_AGENT) + "null s:Scout\n";
    EXPECT_TRUE(ovrin.WaitForLog(expected, kLimit)) << ovrin.Log();
}

TEST(AgentBase, NoOvrinTaskNoMessages) {
    // The agent's check-ins go to the one peer that is there; an Ovrin check-in
    // without a task must not make a later check-out reach it.
    MemoryPeer ovrin("* read s,s silent");
    ASSERT_GT(ovrin.Tid(), 0) << ovrin.Errors();
    PvmChannel none(-1);
    OpenAgent agent("Scout", "Home");
    char name[] = "Home";
    // With task -1 neither call may send anything, yet both still report 1.
    EXPECT_EQ(agent.CheckInToOvrin(name, none), 1);
    EXPECT_EQ(agent.CheckOutOfOvrin(), 1);
    PvmChannel channel(ovrin.Tid());
    agent.CheckInToOvrin(name, channel);  // a marker: the peer's first message must be this one
    // Once the first line arrives, the log must hold only the marker, so nothing from the earlier
    // calls reached the peer.
    EXPECT_TRUE(ovrin.WaitForLog("\n", kLimit));
    EXPECT_EQ(ovrin.Log(), Prefix(ADD_AGENT) + "s:Home s:Scout\n");
}

namespace {
Agent* scheduled = nullptr;
double Delay(Agent& a) {
    // Records which agent the scheduler got and returns a value the test can tell apart from the
    // default.
    scheduled = &a;
    return 1234.5;
}
}  // namespace

TEST(AgentBase, ScheduleAgentCallsTheSchedulerWithTheAgent) {
    OpenAgent agent("Scout", nullptr);
    // Without a scheduler the result is 0.0.
    EXPECT_EQ(agent.ScheduleAgent(nullptr), 0.0);
    EXPECT_EQ(agent.ScheduleAgent(Delay), 1234.5);
    EXPECT_EQ(scheduled, &agent);
}

namespace {
int ids_seen_by_search = -1;
char search_text[] = "cost<3";
list<int>* searched_ids = nullptr;
char* Search(Agent&) {
    // Records the list's length at the moment the agent calls the hook.
    ids_seen_by_search = searched_ids->length();
    return search_text;
}
}  // namespace

TEST(AgentBase, SearchForSolutions) {
    struct Case {
        const char* reply;
        int result;
        const char* ids;
        const char* errors;
    };
    const Case cases[] = {
        {"reply 12 i:2 i:4 i:6", 1, "4 6 ", ""},
        {"reply 12 i:0", 1, "", ""},
        {"reply 13 i:-2", -2, "", "Error in search string.\nSearch string has invalid syntax:cost<3\n"},
        {"reply 13 i:-1", -1, "", "Error in search string.\nNo solutions match search string:cost<3\n"},
        {"reply 17", 0, "", "Error getting solution_list checking out got tag 17\n"},
    };
    OpenAgent agent("Scout", nullptr);
    for (const Case& c : cases) {
        MemoryPeer peer(std::string("11 read s ") + c.reply);
        ASSERT_GT(peer.Tid(), 0) << peer.Errors();
        PvmChannel memory(peer.Tid());
        list<int> ids;
        // The preloaded 9 is still seen by the hook (length 1) yet is gone afterwards in every
        // case.
        ids.append(9);
        searched_ids = &ids;
        CerrCapture errors;
        EXPECT_EQ(agent.SearchForSolutions(memory, Search, ids), c.result) << c.reply;
        EXPECT_EQ(ids_seen_by_search, 1) << c.reply;
        std::string found;
        for (int id : ids) found += std::to_string(id) + " ";
        EXPECT_EQ(found, c.ids) << c.reply;
        EXPECT_EQ(errors.Text(), c.errors) << c.reply;
        EXPECT_EQ(peer.Log(), Prefix(SEARCH_SOLUTIONS) + "s:cost<3\n");
    }
}

namespace {
// Two ids give 20.
int Select(Agent&, list<int>& ids) { return ids.length() * 10; }
int Evaluate(Agent&, OvrinData&, char** names, float* values) {
    values[0] = 2.5f;
    // Returns the first letter of the first name, 'c' for "cost".
    return names[0][0];
}
}  // namespace

TEST(AgentBase, SelectAndEvaluateReturnTheHooksResults) {
    OpenAgent agent("Scout", nullptr);
    list<int> ids;
    ids.append(1);
    ids.append(2);
    EXPECT_EQ(agent.SelectSolution(Select, ids), 20);
    Pair item;
    char name[] = "cost";
    char* names[] = {name};
    float values[1] = {0};
    EXPECT_EQ(agent.EvaluateSolution(Evaluate, item, names, values), 'c');
    EXPECT_EQ(values[0], 2.5f);
}

TEST(AgentBase, RequestSolution) {
    struct Case {
        const char* reply;
        bool found;
        const char* errors;
    };
    const Case cases[] = {
        {"reply 4 i:7 f:1.5", true, ""},
        {"reply 5", false, "Error: Got message tag 5 instead of 4\n"},
        {"reply 4 i:7", false, "Error reading the solution\n"},
    };
    OpenAgent agent("Scout", nullptr);
    for (const Case& c : cases) {
        MemoryPeer peer(std::string("1 read i ") + c.reply);
        ASSERT_GT(peer.Tid(), 0) << peer.Errors();
        PvmChannel memory(peer.Tid());
        CerrCapture errors;
        CountedPair* item = agent.RequestSolution<CountedPair>(memory, 8);
        EXPECT_EQ(item != nullptr, c.found) << c.reply;
        // live counts existing CountedPair objects, so a failed read must leave none behind.
        EXPECT_EQ(CountedPair::live, c.found ? 1 : 0) << c.reply;
        if (item) {
            EXPECT_EQ(item->a, 7);
            EXPECT_EQ(item->b, 1.5f);
        }
        delete item;
        EXPECT_EQ(errors.Text(), c.errors) << c.reply;
        // Every request carries the asked id 8.
        EXPECT_EQ(peer.Log(), Prefix(REQUEST_SOLUTION) + "i:8\n");
    }
}

TEST(AgentBase, EmptyNameEndsTheProcess) {
    ChildProcess::Result r = RunProcess({AGENT_HOST, "agent", ""}, "", kLimit);
    EXPECT_FALSE(r.timed_out);
    // The child must die by SIGABRT, reported as 128 plus the signal, before printing anything.
    EXPECT_EQ(r.status, 128 + SIGABRT);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Assertion failed: agent_name && agent_name[0], file "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("agent.cpp, line 24\n"), std::string::npos) << r.err;

    // A nonempty name shows the host itself builds and exits normally.
    r = RunProcess({AGENT_HOST, "agent", "Scout"}, "", kLimit);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "built\n");
}
