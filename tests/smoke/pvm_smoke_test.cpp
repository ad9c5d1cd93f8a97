// The PVM fixture gives the tests a daemon they can enrol with and message through.
#include <gtest/gtest.h>
#include <pvm3.h>

TEST(PvmFixture, EnrolsAndMessagesItself) {
    int tid = pvm_mytid();
    ASSERT_GT(tid, 0) << "no PVM daemon reachable";

    pvm_initsend(PvmDataDefault);
    int sent = 4711;
    pvm_pkint(&sent, 1, 1);
    ASSERT_EQ(pvm_send(tid, 99), 0);

    int buffer = pvm_recv(-1, -1);
    ASSERT_GT(buffer, 0);
    int bytes = 0, tag = 0, from = 0;
    pvm_bufinfo(buffer, &bytes, &tag, &from);
    EXPECT_EQ(tag, 99);
    EXPECT_EQ(from, tid);
    int received = 0;
    pvm_upkint(&received, 1, 1);
    EXPECT_EQ(received, sent);
    pvm_exit();
}
