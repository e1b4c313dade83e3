#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

// Points the desktop's data and config directories (XDG_DATA_HOME,
// XDG_CONFIG_HOME) into a test's own directory, so that menu entries made on
// the way never reach the real desktop; restores them afterwards.
class ScratchDesktop {
public:
    explicit ScratchDesktop(const std::filesystem::path& base)
        : m_data(keep("XDG_DATA_HOME")), m_config(keep("XDG_CONFIG_HOME"))
    {
        std::filesystem::create_directories(base / "data");
        std::filesystem::create_directories(base / "config");
        setenv("XDG_DATA_HOME", (base / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
    }
    ~ScratchDesktop()
    {
        restore("XDG_DATA_HOME", m_data);
        restore("XDG_CONFIG_HOME", m_config);
    }
    ScratchDesktop(const ScratchDesktop&) = delete;
    ScratchDesktop& operator=(const ScratchDesktop&) = delete;

private:
    static std::optional<std::string> keep(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    std::optional<std::string> m_data;
    std::optional<std::string> m_config;
};
