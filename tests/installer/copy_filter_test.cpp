#include "installer/copy_answers.h"
#include "installer/copy_filter.h"

#include <gtest/gtest.h>

namespace {

// The rule and the installer's answer to the filter event are one: the
// answer is the rule as 1 or 0.
TEST(CopyFilter, LeavesOutEntriesWhoseFileNameBeginsWithAStar)
{
    struct Case {
        const char* entry;
        bool copied;
    };
    const Case cases[] = {
        { "1:VORLEX.EXE,\"Programm\"", true },
        { "1:*.TXT,\"Texte\"", false },
        { "2:SUB\\*X", false },
        { "2:SUB/*X", false },                // "/" ends a directory too
        { "1:SUB\\X*", true },                 // a star later in the name is a pattern, no mark
        { "*.TXT", false },                    // without a disk identifier
        { "A.EXE", true },
        { "\"1:*A.EXE\",Beschriftung", false },  // quotes are no part of the name
        { "Datei=1:*A.EXE,x", false },         // field 1 follows the key
        { "1:,leer", true },                   // no name at all
        { "1:*", false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(installer::copied_by_installer(c.entry), c.copied) << c.entry;
        EXPECT_EQ(installer::answer_copy_filter(c.entry), c.copied ? 1 : 0) << c.entry;
    }
}

}
