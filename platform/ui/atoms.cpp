/*
 * Keeps a process-wide table of counted names under numbers from 0xC000 to 0xFFFF. Adding and
 * finding scan the table by name, while deleting and reading go straight to the number.
 */
#include "platform/ui/atoms.h"

#include <map>

namespace platform::ui {

namespace {

// Atoms of names take the numbers from 0xC000 up; the numbers below are
// those of integer atoms, which this table does not make.
constexpr std::uint16_t first_string_atom = 0xC000;

struct AtomEntry {
    std::string name;
    std::uint32_t count = 0;
};

std::map<std::uint16_t, AtomEntry>& atom_table()
{
    static std::map<std::uint16_t, AtomEntry> table;
    return table;
}

// Only the letters a to z are folded; other bytes must be identical for two names to match.
char fold(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_name(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

// Writes the number only on a hit. The pointer leads into the map and holds until that entry is
// erased.
AtomEntry* find_entry(std::string_view name, std::uint16_t& number)
{
    for (auto& [value, entry] : atom_table()) {
        if (same_name(entry.name, name)) {
            number = value;
            return &entry;
        }
    }
    return nullptr;
}

bool usable_name(std::string_view name)
{
    return !name.empty() && name.size() <= max_atom_name_length;
}

}

Atom global_add_atom(std::string_view name)
{
    if (!usable_name(name))
        return {};
    std::uint16_t number = 0;
    if (AtomEntry* entry = find_entry(name, number)) {
        ++entry->count;
        return Atom{number};
    }
    auto& table = atom_table();
    // The counter is wider than an atom because a 16-bit one would wrap from 0xFFFF to 0 and never
    // end the loop. The lowest free number is taken, so a deleted atom's number can come back for
    // another name.
    for (std::uint32_t candidate = first_string_atom; candidate <= 0xFFFF; ++candidate) {
        auto value = static_cast<std::uint16_t>(candidate);
        if (!table.contains(value)) {
            table[value] = AtomEntry{std::string(name), 1};
            return Atom{value};
        }
    }
    return {};
}

Atom global_find_atom(std::string_view name)
{
    std::uint16_t number = 0;
    if (!usable_name(name) || !find_entry(name, number))
        return {};
    return Atom{number};
}

Atom global_delete_atom(Atom atom)
{
    auto& table = atom_table();
    auto found = table.find(atom.value);
    if (found == table.end())
        return atom;
    // A name added twice survives the first delete and goes with the second; both return none.
    if (--found->second.count == 0)
        table.erase(found);
    return {};
}

std::string global_get_atom_name(Atom atom)
{
    auto found = atom_table().find(atom.value);
    return found == atom_table().end() ? std::string() : found->second.name;
}

std::size_t global_atom_count()
{
    return atom_table().size();
}

void reset_global_atoms()
{
    atom_table().clear();
}

}
