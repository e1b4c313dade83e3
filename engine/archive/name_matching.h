#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

// Matches a member name against a name of the name table: "*" skips to the
// next occurrence of the pattern character after it, "?" takes one character;
// byte-exact, case-sensitive, no backtracking. 1 or 0.
int name_matches(std::string_view name, std::string_view pattern);

// The names of a name table, asked member by member whether one of them
// matches (name_matches). Names without "*" and "?" are looked up in a hash
// set, so a table of thousands of plain names costs the same per member as
// one name; only the names with wildcards are tried one by one. It keeps
// views of `names`, which must outlive it.
class NameSelection {
public:
    explicit NameSelection(const std::vector<std::string>& names);
    bool selects(std::string_view member_name) const;

private:
    std::unordered_set<std::string_view> m_plain;
    std::vector<std::string_view> m_wildcards;
};

}
