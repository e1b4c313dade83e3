#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// LoadString over a program's string table, kept as a UTF-8 text resource:
// one entry per line, "number<TAB>text", "\n" and "\t" written as escapes,
// lines starting with "#" ignored. Texts are handed out in the Windows (ANSI)
// character set.
class StringTable {
public:
    static StringTable parse(std::string_view utf8_text);
    std::optional<std::string> load(int id) const;
    // Tests: make one entry fail to load.
    void remove(int id) { m_strings.erase(id); }

private:
    std::map<int, std::string> m_strings;
};

}
