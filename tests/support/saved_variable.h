#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace test_support {

// Puts an environment variable back as it was (set or unset) when it goes.
class SavedVariable {
public:
    explicit SavedVariable(std::string name) : m_name(std::move(name))
    {
        if (const char* value = std::getenv(m_name.c_str()))
            m_value = value;
    }
    ~SavedVariable()
    {
        if (m_value)
            setenv(m_name.c_str(), m_value->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_value;
};

}  // namespace test_support
