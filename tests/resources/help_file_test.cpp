/*
 * Reads the help file named by VORLEX_HELP_FILE and checks its contents topic, which must carry no
 * context number, and eight numbered topics, asserting that each pointer is set before it is used.
 */
#include "platform/ui/internal/help_file.h"

#include <gtest/gtest.h>

TEST(ProgramHelpFileTest, HasTheContentsAndATopicForEveryContextTheProgramCalls)
{
    std::optional<platform::ui::HelpFile> file = platform::ui::read_help_file(VORLEX_HELP_FILE);
    ASSERT_TRUE(file);
    ASSERT_NE(file->contents(), nullptr);
    EXPECT_FALSE(file->contents()->context.has_value());
    for (unsigned context : {107u, 108u, 109u, 110u, 116u, 117u, 120u, 135u}) {
        const platform::ui::HelpTopic* topic = file->find(context);
        ASSERT_NE(topic, nullptr) << context;
        EXPECT_FALSE(topic->title.empty()) << context;
        EXPECT_GT(topic->text.size(), 100u) << context;
    }
}
