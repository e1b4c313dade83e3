/*
 * Checks a secret kept in a small file of its own: creating it, reading it back and refusing
 * unsuitable files. Each test works below a temporary root, with VORLEX_WINDIR naming a "win"
 * directory there that does not exist at first. Creating is expected to make that directory and to
 * hand back the stored value, whether it was just written or already present.
 */
#include "platform/settings_files/secret_setting_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace platform;
namespace fs = std::filesystem;

class SecretSettingFile : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "vorlex-secret-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        // The Windows directory does not exist yet.
        setenv("VORLEX_WINDIR", (m_root / "win").c_str(), 1);
    }
    void TearDown() override
    {
        fs::remove_all(m_root);
        unsetenv("VORLEX_WINDIR");
    }
    fs::path path(const std::string& name) const { return m_root / "win" / name; }
    std::string contents(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }
    // Unsorted, which suffices while the expected list has a single name.
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(m_root / "win"))
            found.push_back(entry.path().filename().string());
        return found;
    }

    fs::path m_root;
};

}

TEST_F(SecretSettingFile, IsCreatedOnceOwnerOnlyAndThenOnlyRead)
{
    EXPECT_FALSE(read_secret_setting("VORLEX20.KEY"));
    std::optional<SecretText> made = create_secret_setting("VORLEX20.KEY", SecretText("Ab3dE6gH"));
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, "Ab3dE6gH");
    // The file ends with a line break that is no part of the secret: the values returned come
    // without it.
    EXPECT_EQ(contents("VORLEX20.KEY"), "Ab3dE6gH\n");
    struct stat status {};
    ASSERT_EQ(::stat(path("VORLEX20.KEY").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(fs::status(m_root / "win").permissions(), fs::perms::owner_all);

    // A second create with another value must succeed yet return the first one, so callers have to
    // go on with the result and not with the value they passed.
    std::optional<SecretText> again = create_secret_setting("VORLEX20.KEY", SecretText("Zz9Zz9Zz"));
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, "Ab3dE6gH") << "the key that exists wins";
    EXPECT_EQ(contents("VORLEX20.KEY"), "Ab3dE6gH\n");
    EXPECT_EQ(names(), std::vector<std::string> { "VORLEX20.KEY" }) << "no temporary file is left";

    std::optional<SecretText> read = read_secret_setting("VORLEX20.KEY");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, "Ab3dE6gH");
}

TEST_F(SecretSettingFile, ALinkADirectoryOrAnOversizedFileIsNoSecretSetting)
{
    fs::create_directories(m_root / "win");
    // The target holds a well-formed secret, so reading through the link can fail just because it
    // is a link.
    std::ofstream(m_root / "elsewhere") << "Ab3dE6gH\n";
    fs::create_symlink(m_root / "elsewhere", path("LINK.KEY"));
    fs::create_directory(path("DIR.KEY"));
    std::ofstream(path("BIG.KEY")) << std::string(1000, 'x');
    for (const char* name : { "LINK.KEY", "DIR.KEY", "BIG.KEY" }) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(read_secret_setting(name));
    }
    EXPECT_FALSE(create_secret_setting("LINK.KEY", SecretText("Zz9Zz9Zz"))) << "never written through a link";
    // Reads the target directly to show that the refused create left it unchanged; getline drops
    // the line break.
    std::ifstream in(m_root / "elsewhere");
    std::string target;
    std::getline(in, target);
    EXPECT_EQ(target, "Ab3dE6gH");
}
