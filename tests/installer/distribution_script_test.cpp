/*
 * Checks the setup script that is distributed by reading it with the installer's own functions.
 * The fixture compiles the script and keeps it loaded, so the lookups find it. The tests then
 * follow its references: from the Install section to the file lists and the disk table, and from
 * the group to its items. What the script names must agree with the set of distributed files, so a
 * file added to one has to be added to the other.
 */
#include "installer/install_directories.h"
#include "installer/script_loading.h"
#include "installer/script_lookups.h"
#include "installer/script_paths.h"

#include "tests/installer/script_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using namespace installer;

namespace {

// The files that the distribution's disk carries; vorlex20.png is the menu
// entries' icon, found beside the icon file vorlex20 that the items name.
const std::set<std::string> distributed_files = { "vorlex20", "vorlex-cli", "VORLEX2G.HLP", "vorlex20.png" };

// Binary mode keeps the bytes as they are on disk, which the encoding checks need. A file that
// cannot be opened gives an empty string, which the fixture reports.
std::string file_bytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Drops the result of get_field. Where it matters that a field is present, the tests call
// get_field themselves.
std::string field(std::string_view entry, int n)
{
    std::string text;
    get_field(entry, n, text);
    return text;
}

class DistributionScript : public testing::Test {
protected:
    DistributionScript()
    {
        std::string bytes = file_bytes(VORLEX_DISTRIBUTION_SCRIPT);
        EXPECT_FALSE(bytes.empty());
        // Windows text: "für" is one byte.
        EXPECT_NE(bytes.find("f\xFCr"), std::string::npos);
        // These two bytes are "ü" in UTF-8; finding them would mean the script had been saved in
        // the wrong encoding.
        EXPECT_EQ(bytes.find("\xC3\xBC"), std::string::npos);
        // The lookups below pass no script of their own, so they depend on this one being kept.
        script = keep_script(compiled(bytes));
    }
    // The loaded scripts and the directories are shared by the whole program and would otherwise
    // reach the next test.
    ~DistributionScript() override
    {
        unload_scripts();
        install_directories() = {};
    }

    // Looks up a value by section and key joined with a dot, and fails the test with the name if
    // there is none.
    std::string dotted(const char* name)
    {
        std::string value;
        EXPECT_TRUE(lookup_dotted(name, value)) << name;
        return value;
    }

    const SetupScript* script = nullptr;
};

TEST_F(DistributionScript, HoldsTheValuesTheInstallerReads)
{
    EXPECT_TRUE(script_fields_fit(*script));

    std::string target = dotted("Daten.Dir");
    EXPECT_LE(target.size(), path_limit);
    // The default target has to be a full path: a drive letter followed by ":\".
    EXPECT_EQ(target.substr(1, 2), ":\\") << target;
    EXPECT_GT(parse_number(dotted("Platz.min")), 0u);
    EXPECT_EQ(dotted("Fenster.Titel"), "Vorlex f\xFCr Windows Version 2.0 - Installation");
}

TEST_F(DistributionScript, CopiesTheProgramsFilesFromDisksItNames)
{
    // The first directory is the target and the second the source. Field 2 of each step must
    // resolve to the target itself.
    install_directories() = { "H:\\VORLEX", "C:\\DIST" };
    auto install = find_section(nullptr, "Install");
    ASSERT_TRUE(install);
    std::set<std::string> copied;
    for (auto entry = install; entry; entry = next_entry(*entry)) {
        std::string source = field(entry->text(), 1);
        EXPECT_EQ(resolve_spec(field(entry->text(), 2)), "H:\\VORLEX") << entry->text();
        // A step that starts with "#" names a list section; the rest of the text is the section's
        // name.
        ASSERT_EQ(source.substr(0, 1), "#") << entry->text();
        auto list = find_section(nullptr, source.substr(1));
        ASSERT_TRUE(list) << source;
        for (auto item = list; item; item = next_entry(*item)) {
            std::string spec = field(item->text(), 1);
            std::string label = field(item->text(), 2);
            // A specification such as "1:vorlex20" has the disk at position 0 and the colon at
            // position 1.
            ASSERT_EQ(spec.substr(1, 1), ":") << spec;
            // The entry must begin with the specification itself, without a key or a quote in
            // front of it.
            EXPECT_EQ(item->text().substr(0, 2), spec.substr(0, 2));
            std::string disk;
            ASSERT_TRUE(lookup_value(nullptr, "Disketten", spec.substr(0, 1), disk)) << spec;
            EXPECT_FALSE(field(disk, 2).empty()) << disk;
            EXPECT_LE(spec.size(), 65u);
            // Twelve characters are a DOS name: eight, a dot and three.
            EXPECT_LE(name_part(spec).size(), 12u);
            EXPECT_FALSE(label.empty());
            EXPECT_LE(label.size(), 79u);
            copied.insert(std::string(name_part(spec)));
        }
    }
    // Disk 1 is the folder DISK1 of the directory the installer is started from.
    EXPECT_EQ(resolve_spec("1:vorlex20"), "C:\\DIST\\DISK1\\vorlex20");
    // Comparing whole sets finds both a distributed file that no list copies and a listed file
    // that is not distributed.
    EXPECT_EQ(copied, distributed_files);
    EXPECT_TRUE(std::filesystem::exists(VORLEX_SOURCE_DIRECTORY "/resources/vorlex20/VORLEX2G.HLP"));
}

// Once the user has pointed the insert-disk prompt at the disk's folder, it is taken as it is.
TEST_F(DistributionScript, FindsDiskOneInTheFolderTheUserConfirmed)
{
    // The source already ends in the disk's folder here, so "DISK1" must not be appended a second
    // time.
    install_directories() = { "H:\\VORLEX", "C:\\DIST\\DISK1" };
    std::string directory;
    EXPECT_TRUE(disk_directory('1', directory));
    EXPECT_EQ(directory, "C:\\DIST\\DISK1");
}

TEST_F(DistributionScript, MakesTheGroupVorlexWithTheProgramAndItsHelp)
{
    auto groups = find_section(nullptr, "Gruppe");
    ASSERT_TRUE(groups);
    EXPECT_EQ(count_entries(groups), 1u);
    EXPECT_EQ(field(groups->text(), 1), "Vorlex");
    struct Item {
        std::string title, program, icon, index;
    };
    std::vector<Item> items;
    // The group's name is also the name of the section that holds its items.
    for (auto item = find_section(nullptr, "Vorlex"); item; item = next_entry(*item))
        items.push_back({ field(item->text(), 1), field(item->text(), 2), field(item->text(), 3), field(item->text(), 4) });
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].title, "Vorlex f\xFCr Windows");
    EXPECT_EQ(items[0].program, "vorlex20");
    EXPECT_EQ(items[0].icon, "vorlex20");
    EXPECT_EQ(items[0].index, "0");
    EXPECT_EQ(items[1].title, "Vorlex Hilfe");
    EXPECT_EQ(items[1].program, "VORLEX2G.HLP");
    for (const Item& item : items)
        EXPECT_EQ(distributed_files.count(item.icon + ".png"), 1u) << item.title << ": no icon beside " << item.icon;
}

TEST_F(DistributionScript, NamesAProgramGroupWithItsItems)
{
    auto groups = find_section(nullptr, "Gruppe");
    ASSERT_TRUE(groups);
    for (auto group = groups; group; group = next_entry(*group)) {
        std::string name = field(group->text(), 1);
        EXPECT_EQ(name.find(' '), std::string::npos) << "a section name cannot hold a blank";
        auto items = find_section(nullptr, name);
        ASSERT_TRUE(items) << name;
        for (auto item = items; item; item = next_entry(*item)) {
            std::string title;
            EXPECT_TRUE(get_field(item->text(), 1, title));
            EXPECT_FALSE(title.empty());
            // Program and icon are looked up by their bare file names, since the set holds names
            // without directories.
            EXPECT_EQ(distributed_files.count(std::string(name_part(field(item->text(), 2)))), 1u) << item->text();
            EXPECT_EQ(distributed_files.count(std::string(name_part(field(item->text(), 3)))), 1u) << item->text();
            std::string index;
            EXPECT_TRUE(get_field(item->text(), 4, index)) << item->text();
            // Turning the number back into text must give the same text, so leading zeros or
            // trailing characters do not pass.
            EXPECT_EQ(index, std::to_string(parse_number(index)));
        }
    }
}

}
