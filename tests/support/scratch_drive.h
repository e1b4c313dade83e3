#pragma once

#include "platform/files/drives.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A fresh host directory, made drive C: (fixed, current drive, at its root)
// for one test and removed afterwards, with the Windows directory beside it.
class ScratchDrive {
public:
    ScratchDrive()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlex-wipe-XXXXXX").string();
        m_base = mkdtemp(pattern.data());
        std::filesystem::create_directory(root());
        std::filesystem::create_directory(m_base / "windir");
        setenv("VORLEX_WINDIR", (m_base / "windir").c_str(), 1);
        platform::set_drive_table({ { 'C', root().string(), platform::DriveType::Fixed } });
    }
    ~ScratchDrive()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_base, ignored);
    }
    ScratchDrive(const ScratchDrive&) = delete;
    ScratchDrive& operator=(const ScratchDrive&) = delete;

    std::filesystem::path root() const { return m_base / "c"; }
    // A directory beside the drive, outside it.
    std::filesystem::path outside() const
    {
        std::filesystem::create_directories(m_base / "outside");
        return m_base / "outside";
    }

    static void write(const std::filesystem::path& path, const std::string& content)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }
    // The names in a host directory, sorted.
    static std::vector<std::string> names_in(const std::filesystem::path& directory)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path m_base;
};
