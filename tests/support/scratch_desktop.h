#pragma once

#include "tests/support/saved_variable.h"

#include <cstdlib>
#include <filesystem>

// Points the desktop's data and config directories (XDG_DATA_HOME,
// XDG_CONFIG_HOME) into a test's own directory, so that menu entries made on
// the way never reach the real desktop; restores them afterwards.
class ScratchDesktop {
public:
    explicit ScratchDesktop(const std::filesystem::path& base)
    {
        std::filesystem::create_directories(base / "data");
        std::filesystem::create_directories(base / "config");
        setenv("XDG_DATA_HOME", (base / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
    }
    ScratchDesktop(const ScratchDesktop&) = delete;
    ScratchDesktop& operator=(const ScratchDesktop&) = delete;

private:
    test_support::SavedVariable m_data { "XDG_DATA_HOME" };
    test_support::SavedVariable m_config { "XDG_CONFIG_HOME" };
};
