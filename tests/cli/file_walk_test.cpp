/*
 * Checks what cli::files_below reports for directory trees holding links, a FIFO and a socket.
 * Each test builds a tree under the fixture's base and work directories, walks it, and compares
 * the walk's files, skipped entries and unreadable entries with what is expected. The two helpers
 * turn the walk's paths into names relative to the root, so that the expectations do not depend on
 * where the fixture puts its directories.
 */
#include "cli/file_walk.h"

#include "tests/cli/console_fixture.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

namespace fs = std::filesystem;

// Works on the path text alone, without resolving links, so a root that is itself a link still
// yields names such as sub/g.txt.
std::vector<std::string> relative_to(const fs::path& root, const std::vector<fs::path>& paths)
{
    std::vector<std::string> names;
    for (const fs::path& path : paths)
        names.push_back(path.lexically_relative(root).string());
    return names;
}

std::vector<std::string> skipped_as(const fs::path& root, const cli::DirectoryWalk& walk, cli::SkipReason reason)
{
    std::vector<fs::path> paths;
    for (const cli::SkippedEntry& entry : walk.skipped)
        if (entry.reason == reason)
            paths.push_back(entry.path);
    return relative_to(root, paths);
}

using FileWalk = ConsoleTest;

TEST_F(FileWalk, ARootReachedThroughALinkIsWalkedButNoLinkBelowItAndNoSpecialFileIsTaken)
{
    const fs::path real = base() / "real";
    write(real / "f.txt", "f");
    write(real / "sub" / "g.txt", "g");
    write(base() / "elsewhere" / "secret.txt", "outside");
    fs::create_directory_symlink(base() / "elsewhere", real / "sub" / "dir_link");
    fs::create_symlink(base() / "elsewhere" / "secret.txt", real / "file_link");
    ASSERT_EQ(::mkfifo((real / "sub" / "fifo").c_str(), 0600), 0);
    int unix_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string socket_path = (real / "socket").string();
    // Strictly smaller leaves room for a terminating zero, which the zeroed address already holds
    // after the copied path.
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    socket_path.copy(address.sun_path, socket_path.size());
    // Binding is what creates the socket's entry in the directory; closing the descriptor
    // afterwards leaves that entry in place.
    ASSERT_EQ(::bind(unix_socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(unix_socket);
    fs::create_directory_symlink(real, work() / "linked");

    const fs::path root = work() / "linked";
    cli::DirectoryWalk walk = cli::files_below(root);

    EXPECT_EQ(relative_to(root, walk.files), (std::vector<std::string> { "f.txt", "sub/g.txt" }));
    EXPECT_EQ(skipped_as(root, walk, cli::SkipReason::SymbolicLink),
              (std::vector<std::string> { "file_link", "sub/dir_link" }));
    EXPECT_EQ(skipped_as(root, walk, cli::SkipReason::SpecialFile), (std::vector<std::string> { "socket", "sub/fifo" }));
    EXPECT_TRUE(walk.unreadable.empty());
}

// The race the walk guards against: a directory listed as one and swapped for
// a link to somewhere else just before it is entered.
TEST_F(FileWalk, ADirectorySwappedForALinkAfterTheListingIsNeverEntered)
{
    const fs::path root = work() / "tree";
    write(root / "a" / "own.txt", "own");
    write(root / "b" / "kept.txt", "kept");
    write(base() / "elsewhere" / "secret.txt", "outside");
    auto swap = [&](const fs::path& directory) {
        if (directory.filename() != "a")
            return;
        // The real directory is moved rather than deleted, which frees its name for the link;
        // own.txt lives on outside the root and must not turn up in the walk.
        fs::rename(directory, base() / "moved");
        fs::create_directory_symlink(base() / "elsewhere", directory);
    };

    cli::DirectoryWalk walk = cli::files_below(root, swap);

    EXPECT_EQ(relative_to(root, walk.files), std::vector<std::string> { "b/kept.txt" });
    EXPECT_EQ(skipped_as(root, walk, cli::SkipReason::SymbolicLink), std::vector<std::string> { "a" });
    EXPECT_TRUE(walk.unreadable.empty());
}

}
