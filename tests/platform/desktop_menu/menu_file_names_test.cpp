/*
 * Checks the file names made from group and item titles, and the escaping of values in desktop
 * entry files. Names must be harmless to the file system and distinct for distinct titles, and one
 * group's file prefix must never match another group's files, since the prefix tells whose files
 * they are.
 */
#include "platform/desktop_menu/desktop_entry_text.h"
#include "platform/desktop_menu/internal/menu_file_names.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace platform::desktop_menu;

TEST(MenuFileNamesTest, EveryTitleGivesASafeNameOfItsOwn)
{
    // Several titles share their readable part, such as "A/B" and "A B", or the two long ones that
    // differ only in the last character.
    const std::string titles[] = {
        "Vorlex",
        "Vorlex f\xFCr Windows",
        "Vorlex f\xFCr Windows ",
        "..",
        "../../etc/passwd",
        "A/B",
        "A B",
        "a--b",
        "-",
        "",
        "\x01\n\t",
        std::string(300, 'x'),
        std::string(300, 'x') + "y",
        "\xC4\xD6\xDC\xDF\x8A\x9F",
    };
    // Lower-case words joined by single hyphens, then eight hex digits; a title without usable
    // characters leaves only the digits.
    const std::regex safe_key("([a-z0-9]+(-[a-z0-9]+)*-)?[0-9a-f]{8}");
    std::set<std::string> items;
    for (const std::string& title : titles) {
        SCOPED_TRACE(title);
        std::string item = item_key(title);
        EXPECT_TRUE(std::regex_match(item, safe_key)) << item;
        EXPECT_TRUE(std::regex_match(group_key(title), safe_key)) << group_key(title);
        // Nine characters go to the hyphen and digits, which leaves at most 40 for the readable
        // part.
        EXPECT_LE(item.size(), 49u);
        items.insert(item);
    }
    EXPECT_EQ(items.size(), std::size(titles));
    EXPECT_EQ(item_key("Vorlex f\xFCr Windows").substr(0, 19), "vorlex-fuer-windows");
}

TEST(MenuFileNamesTest, GroupNamesIgnoreCaseAndNoGroupOwnsAnothersEntries)
{
    // Groups are found again whatever the case of their name, but items that differ in case are
    // separate entries.
    EXPECT_EQ(group_key("Vorlex"), group_key("VORLEX"));
    EXPECT_NE(item_key("Vorlex"), item_key("VORLEX"));
    // The readable parts "spiele" and "spiele-2" must not let one group's prefix take in the other's files.
    const std::string names[] = {"Spiele", "Spiele 2", "Spiele-2", "spiele 2x"};
    for (const std::string& one : names)
        for (const std::string& other : names) {
            if (one == other)
                continue;
            std::string entry = entry_file_name(group_key(other), item_key("Eintrag"));
            EXPECT_FALSE(entry.starts_with(entry_file_prefix(group_key(one)))) << one << " takes in " << entry;
        }
}

TEST(DesktopEntryTextTest, ValuesAreEscapedForTheKeyFile)
{
    EXPECT_EQ(key_file_string("C:\\DOS\\x"), "C:\\\\DOS\\\\x");
    EXPECT_EQ(key_file_string(" a\tb\nc\r"), "\\sa\\tb\\nc\\r");
    // Inside the quotes, the quote, dollar, backquote and backslash each get a backslash, while
    // the percent sign is doubled because it would otherwise begin a field code.
    EXPECT_EQ(quoted_exec_argument("/a b/\"$`\\%"), "\"/a b/\\\"\\$\\`\\\\%%\"");
}
