// The per-solution record of a memory.
#include <gtest/gtest.h>

#include <string>

#include "history.h"

namespace {

TEST(History, StartsEmpty) {
    History h;
    EXPECT_EQ(h.CreatedByAgent(), 0);
    EXPECT_EQ(h.DeletedByAgent(), 0);
    EXPECT_EQ(h.CreationTime(), 0);
    EXPECT_EQ(h.DeletionTime(), 0);
    EXPECT_EQ(h.LastSelectedTime(), 0);
    EXPECT_EQ(h.SelectedByAgents(), nullptr);
    EXPECT_EQ(h.TimesSelected(), 0);
    EXPECT_EQ(h.TimesWorkedOn(), 0);
    EXPECT_EQ(h.TimesSearched(), 0);
    // Comparing TEXT_ROOM bytes rather than stopping at the first zero checks that the whole agent
    // text buffer starts zeroed.
    EXPECT_EQ(std::string(h.Modifyers(), History::TEXT_ROOM), std::string(History::TEXT_ROOM, '\0'));
    EXPECT_EQ(std::string(h.Evaluators(), History::TEXT_ROOM), std::string(History::TEXT_ROOM, '\0'));
}

TEST(History, CountsIgnoreTheirAgentAndSettersKeepTheLastValue) {
    History h;
    h.BeenSelected(4);
    h.BeenSelected(9);
    // SetSearched raises the count whatever agent it is given, even -3. BeenSelected raises
    // TimesSelected but leaves LastSelectedTime at 0 and SelectedByAgents null.
    h.SetSearched(-3);
    h.SetCreation(5);
    // The second SetCreation replaces the first, so CreatedByAgent reads 6.
    h.SetCreation(6);
    h.SetDeletion(8);
    EXPECT_EQ(h.TimesSelected(), 2);
    EXPECT_EQ(h.TimesSearched(), 1);
    EXPECT_EQ(h.TimesWorkedOn(), 0);
    EXPECT_EQ(h.LastSelectedTime(), 0);
    EXPECT_EQ(h.SelectedByAgents(), nullptr);
    EXPECT_EQ(h.CreatedByAgent(), 6);
    EXPECT_EQ(h.DeletedByAgent(), 8);
}

TEST(History, NotesModifyingAndEvaluatingAgents) {
    History h;
    h.WorkedOn(3);
    h.WorkedOn(12);
    h.Evaluated(7);
    EXPECT_EQ(h.TimesWorkedOn(), 2);
    EXPECT_STREQ(h.Modifyers(), "3 12 ");
    EXPECT_STREQ(h.Evaluators(), "7 ");
    // SetWorkedOn resets only the count, so the modifier text still holds both agents.
    h.SetWorkedOn(0);
    EXPECT_EQ(h.TimesWorkedOn(), 0);
    EXPECT_STREQ(h.Modifyers(), "3 12 ");
}

TEST(History, AgentTextsNeverOutgrowTheirRoom) {
    History h;
    // Each entry is eleven characters plus a space. An entry that would not fit whole is left out,
    // so 83 complete entries (996 characters) remain below TEXT_ROOM.
    for (int i = 0; i < 400; ++i) h.Evaluated(-2000000000);  // 12 characters each
    std::string text = h.Evaluators();
    EXPECT_LT(text.size(), size_t(History::TEXT_ROOM));
    EXPECT_EQ(text.size(), 83u * 12);
}

}  // namespace
