/*
 * Holds the options in one shared object and moves them between it and an INI file through the
 * platform's profile functions. Loading falls back on the member initialisers of Settings for
 * missing keys; saving writes the object back. Both directions loop over tables that pair a key
 * with a pointer to member, so a new flag needs an entry in both tables to survive a save and a
 * reload. The extension is handled apart from the flags: cut to length on reading, checked on
 * saving.
 */
#include "state/settings.h"

#include "platform/text_and_time/charset.h"
#include "platform/settings_files/profile.h"
#include "platform/files/system_info.h"

#include <array>
#include <utility>

namespace state {

namespace {

constexpr const char* settings_file = "VORLEX20.INI";
constexpr const char* settings_section = "VORLEX20";
constexpr std::size_t extension_limit = 3;

// The order in which the flags are read.
std::array<std::pair<const char*, int Settings::*>, 11> flags_in_read_order()
{
    return { { { "PW", &Settings::PW }, { "PO", &Settings::PO }, { "MD", &Settings::MD }, { "RD", &Settings::RD },
               { "CD", &Settings::CD }, { "DO", &Settings::DO }, { "UN", &Settings::UN }, { "NPW", &Settings::NPW },
               { "NPC", &Settings::NPC }, { "EX", &Settings::EX }, { "MT", &Settings::MT } } };
}

// The order in which Save writes them (EX before NPW and NPC).
std::array<std::pair<const char*, int Settings::*>, 11> flags_in_save_order()
{
    return { { { "PW", &Settings::PW }, { "PO", &Settings::PO }, { "MD", &Settings::MD }, { "RD", &Settings::RD },
               { "CD", &Settings::CD }, { "DO", &Settings::DO }, { "UN", &Settings::UN }, { "EX", &Settings::EX },
               { "NPW", &Settings::NPW }, { "NPC", &Settings::NPC }, { "MT", &Settings::MT } } };
}

void ensure_archive_association()
{
    // An existing entry is left alone whatever program it names; only an absent or empty one is
    // filled in.
    if (!platform::get_profile_string("Extensions", "vx2", "").empty())
        return;
    // WIN.INI holds Windows-character-set text; the module path is a DOS (OEM) path.
    std::string value = platform::oem_to_ansi(platform::module_path()) + " ^." + "vx2";
    platform::write_profile_string("Extensions", "vx2", value);
}

}

Settings& settings()
{
    static Settings values;
    return values;
}

void load_settings()
{
    ensure_archive_association();
    Settings& values = settings();
    const Settings defaults;
    for (auto [key, member] : flags_in_read_order())
        values.*member = platform::get_private_profile_int(settings_section, key, defaults.*member, settings_file);
    reload_extension();
}

void reload_extension()
{
    std::string extension = platform::get_private_profile_string(settings_section, "EXT", Settings {}.EXT, settings_file);
    // A longer text is cut, not refused: "vx2old" becomes "vx2".
    if (extension.size() > extension_limit)
        extension.resize(extension_limit);
    settings().EXT = std::move(extension);
}

bool save_settings()
{
    const Settings& values = settings();
    // Any non-zero flag is stored as "1", so a value of 2 comes back as 1 after the next load.
    for (auto [key, member] : flags_in_save_order())
        platform::write_private_profile_string(settings_section, key, values.*member != 0 ? "1" : "0", settings_file);
    // The flags are already written at this point, so false means only that EXT in the file keeps
    // its former value.
    if (!extension_is_valid(values.EXT))
        return false;
    platform::write_private_profile_string(settings_section, "EXT", values.EXT, settings_file);
    return true;
}

bool extension_is_valid(const std::string& extension)
{
    // Plain range comparisons don't depend on the locale, so an umlaut is refused everywhere.
    for (char c : extension) {
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        bool digit = c >= '0' && c <= '9';
        if (!letter && !digit)
            return false;
    }
    return true;
}

}
