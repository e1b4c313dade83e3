#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Global atoms: short names held once for the whole process under a 16-bit
// number, so that a message parameter can carry a name (the application and
// topic of a DDE conversation). Names ignore letter case; every add counts,
// and the name goes with the last delete.
namespace platform::ui {

struct Atom {
    std::uint16_t value = 0;
    explicit operator bool() const { return value != 0; }
    auto operator<=>(const Atom&) const = default;
};

constexpr std::size_t max_atom_name_length = 255;

// The name's atom with its count raised by one (a new atom for a new name);
// none for an empty name, one longer than 255 characters or a full table.
Atom global_add_atom(std::string_view name);
// The name's atom without counting; none when there is no such atom.
Atom global_find_atom(std::string_view name);
// Lowers the count and forgets the name at 0. Returns none when it did, the
// atom itself when it names nothing (as the old call).
Atom global_delete_atom(Atom atom);
// The name as first added; empty when the atom names nothing.
std::string global_get_atom_name(Atom atom);

// Atoms that name something now (tests look for atoms left behind).
std::size_t global_atom_count();
// Tests: forgets every atom.
void reset_global_atoms();

}
