/*
 * Checks how the shared selection list is turned into a table of names and a table of sizes that
 * run parallel to it, and what happens when there is no list.
 */
#include "state/selection_list.h"

#include <gtest/gtest.h>

namespace {

TEST(SelectionList, TablesCutThePrefixAndKeepTheOrder)
{
    state::SelectionList* list = state::create_selection_list(3);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 3u);
    (*list)[0] = { "C:\\DATA\\A.TXT", 10 };
    (*list)[1] = { "C:\\DATA\\SUB\\B.TXT", 5000000000ULL };
    // the third entry stays unfilled: empty name, size 0
    EXPECT_EQ(state::build_operation_tables(8), 3u);
    // The 8 characters cut are "C:\DATA\"; the unfilled entry's name is shorter than that and
    // simply stays empty.
    EXPECT_EQ(state::name_table(), (std::vector<std::string> { "A.TXT", "SUB\\B.TXT", "" }));
    // 5000000000 is above 4294967295, so a size narrowed to 32 bits on the way would show here.
    EXPECT_EQ(state::size_table(), (std::vector<std::uint64_t> { 10, 5000000000ULL, 0 }));

    EXPECT_EQ(state::build_operation_tables(0), 3u);
    EXPECT_EQ(state::name_table()[0], "C:\\DATA\\A.TXT");
}

TEST(SelectionList, NoListGivesNoTablesAndAtLeastOneEntryIsMade)
{
    // The list outlives a test, so one left by an earlier test has to go first.
    state::free_selection_list();
    EXPECT_EQ(state::selection_list(), nullptr);
    EXPECT_EQ(state::build_operation_tables(0), 0u);
    ASSERT_NE(state::create_selection_list(0), nullptr);
    EXPECT_EQ(state::selection_list()->size(), 1u);
    state::free_selection_list();
}

}
