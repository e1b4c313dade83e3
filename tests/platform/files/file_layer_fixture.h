/*
 * Gives the file tests a private host directory and the helpers to prepare and inspect it without
 * going through the layer under test. Setup redirects environment variables, the drive table and
 * the fault plan, all of which are process-wide; teardown restores the variables and clears the
 * faults. A derived fixture with its own SetUp must call this one before using any path.
 */
#pragma once

#include "platform/files/drives.h"
#include "platform/files/file.h"
#include "platform/files/file_faults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>

// A fresh host directory per test, made drive D: (fixed, current, at its
// root), with the Windows directory and the cache beside the data inside it.
class FileLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the real name over the X characters, so the string must be writable, and
        // afterwards it holds the directory's path.
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlex-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_base = pattern;
        std::filesystem::create_directories(m_base / "windir");
        remember_variable("VORLEX_WINDIR", (m_base / "windir").string());
        remember_variable("XDG_CACHE_HOME", (m_base / "cache").string());
        platform::set_drive_table({ { 'D', m_base.string(), platform::DriveType::Fixed } });
        platform::faults::clear();
    }

    void TearDown() override
    {
        platform::faults::clear();
        for (const auto& [name, value] : m_saved_variables) {
            // A variable that was unset before is removed again, which is not the same as leaving
            // it empty.
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        // With an error code, a failed removal is ignored instead of throwing out of the teardown.
        std::error_code ignored;
        std::filesystem::remove_all(m_base, ignored);
    }

    void remember_variable(const std::string& name, const std::string& value)
    {
        const char* old = std::getenv(name.c_str());
        // The old value is copied before setenv runs, because the pointer from getenv may not
        // survive the change.
        m_saved_variables.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }

    // The argument must not start with a slash: joining an absolute path would replace m_base and
    // lead out of the test's directory.
    std::filesystem::path host(const std::string& relative) const { return m_base / relative; }

    // Creates missing parent directories and replaces existing content. The stream closes within
    // the statement, so the file is complete on return.
    void write(const std::string& relative, const std::string& content) const
    {
        std::filesystem::create_directories(host(relative).parent_path());
        std::ofstream(host(relative), std::ios::binary) << content;
    }

    // A missing file also reads as an empty string; use exists to tell the two apart.
    std::string read(const std::string& relative) const
    {
        std::ifstream in(host(relative), std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    bool exists(const std::string& relative) const
    {
        // lstat does not follow links, so a link whose target is missing still exists.
        struct stat status {};
        return ::lstat(host(relative).c_str(), &status) == 0;
    }

    mode_t permissions(const std::string& relative) const
    {
        struct stat status {};
        ::lstat(host(relative).c_str(), &status);
        // The mask drops the file type and keeps the permission bits. A missing file gives 0,
        // since the structure starts zeroed.
        return status.st_mode & 07777;
    }

    // Counts direct entries without descending; "." and ".." are not included, and a missing
    // directory throws.
    std::size_t entries_in(const std::string& relative) const
    {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(host(relative)))
            ++count;
        return count;
    }

    // A fault plan made by setting fields one by one (designated initializers would leave some out).
    template<typename Change>
    static platform::faults::Plan plan(Change change)
    {
        platform::faults::Plan made;
        change(made);
        return made;
    }

    // The span points into the string without copying it. A temporary made from a literal lasts
    // until the end of the full expression, so pass the result straight to a call and do not store
    // it.
    static std::span<const std::uint8_t> bytes(const std::string& text)
    {
        return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
    }

    std::filesystem::path m_base;
    // Pairs each changed variable with its earlier value; nullopt means it was not set.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved_variables;
};
