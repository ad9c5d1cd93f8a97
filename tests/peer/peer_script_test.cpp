// The memory peer's script reader: the rules later tests write must be read
// as written, and a mistyped script must be refused rather than half-obeyed.
#include <gtest/gtest.h>

#include "peer_script.h"

TEST(PeerScript, ReadsEveryFormOfRule) {
    std::vector<PeerRule> rules;
    std::string error;
    // Seven lines give five rules: the comment line and the blank line give none, and each "*"
    // rule matches any tag.
    ASSERT_TRUE(ParsePeerScript("# comment\n\n14 read s,i reply 15 i:7\n"
                                "* silent\n"
                                "31 reply 32 i:2 iv:4,5 fv: f:-inf null s: pkstr:x\n"
                                "22 exit\n"
                                "* sample\n",
                                rules, error))
        << error;
    ASSERT_EQ(rules.size(), 5u);
    EXPECT_EQ(rules[0].request_tag, 14);
    EXPECT_EQ(rules[0].reads, (std::vector<std::string>{"s", "i"}));
    EXPECT_EQ(rules[0].action, PeerRule::REPLY);
    EXPECT_EQ(rules[0].reply_tag, 15);
    EXPECT_EQ(rules[0].items, std::vector<std::string>{"i:7"});
    // A "*" in place of a request tag is kept as -1.
    EXPECT_EQ(rules[1].request_tag, -1);
    EXPECT_EQ(rules[1].action, PeerRule::SILENT);
    // The seven items are "i:2", "iv:4,5", "fv:", "f:-inf", "null", "s:" and "pkstr:x": empty
    // values and a bare null are items too.
    EXPECT_EQ(rules[2].items.size(), 7u);
    EXPECT_EQ(rules[3].action, PeerRule::EXIT);
    EXPECT_EQ(rules[4].request_tag, -1);
    EXPECT_EQ(rules[4].action, PeerRule::SAMPLE);
}

TEST(PeerScript, RefusesMalformedLines) {
    const char* bad[] = {"x reply 1", "1 read q reply 2", "1 answer 2", "1 reply", "1 reply y",
                         "1 reply 2 i:abc", "1 reply 2 iv:1,z", "1 reply 2 word", "1 silent i:3",
                         "31 read s sample", "31 sample i:1"};
    for (const char* line : bad) {
        std::vector<PeerRule> rules;
        std::string error;
        EXPECT_FALSE(ParsePeerScript(std::string("# ok\n") + line + "\n", rules, error)) << line;
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << line << " -> " << error;
    }
}
