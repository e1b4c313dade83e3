/*
 * Collects matching files from a directory tree by recursion over one Walk object, whose set of
 * entered directories lasts for a single walk_directory call. Each level goes through its entries
 * first for files and then, if it has any, for subdirectories. The sign of the returned count
 * carries the stop signal upward: a negative value from a lower level ends the levels above it
 * too.
 */
#include "state/directory_walk.h"

#include "platform/files/directory_tree.h"
#include "platform/files/drives.h"
#include "state/mask_match.h"

#include <set>

namespace state {

namespace {

class Walk {
public:
    Walk(const WalkRules& rules, ChosenFiles& chosen, WalkTally& tally) : m_rules(rules), m_chosen(chosen), m_tally(tally)
    {
    }

    long walk(const platform::TreeDirectory& directory, const std::string& path)
    {
        // A directory reached a second time, by whatever path, adds nothing, which also ends
        // cycles.
        if (!m_entered.insert(directory.identity()).second)
            return 0;
        const auto entries = directory.entries();
        long found = 0;
        bool has_subdirectories = false;
        for (const auto& entry : entries) {
            if (entry.is_directory) {
                has_subdirectories = true;
                continue;
            }
            if (!matches(entry.name))
                continue;
            std::string full_path = path + "\\" + entry.name;
            if (full_path.size() > platform::max_dos_path)
                continue;
            auto size = directory.file_size(entry.name);
            if (!size)
                continue;
            // Tested before adding, so the list can reach 651 entries: at 650 the file still goes
            // in, and the next match sets list_full.
            if (m_chosen.count() > chosen_files_limit)
                m_tally.list_full = true;
            // Counted before the list is tried, so duplicates count too, and a stop returns -1 or
            // lower, never a 0 that would read as a normal end.
            ++found;
            if (!m_tally.list_full && !(m_rules.check_duplicates && m_chosen.holds(full_path))) {
                if (!m_chosen.add(full_path, *size))
                    return -found;
                m_tally.added_bytes += *size;
            }
            if (m_tally.list_full)
                return -found;
        }
        if (!has_subdirectories)
            return found;
        for (const auto& entry : entries) {
            if (!entry.is_directory)
                continue;
            std::string subdirectory_path = path + "\\" + entry.name;
            if (subdirectory_path.size() > platform::max_dos_path)
                continue;
            auto subdirectory = directory.open_subdirectory(entry.name);
            if (!subdirectory)
                continue;
            long below = walk(*subdirectory, subdirectory_path);
            // With 3 found here and -2 from below, the result is -(3 + 2) = -5.
            if (below < 0)
                return -(found - below);
            found += below;
        }
        return found;
    }

private:
    bool matches(const std::string& name) const
    {
        // README is compared as "README.", so the mask "*.*" takes it.
        if (m_rules.dot_for_names_without_one && name.find('.') == std::string::npos)
            return mask_match(name + ".", m_rules.mask, LetterSet::Dos);
        return mask_match(name, m_rules.mask, LetterSet::Dos);
    }

    const WalkRules& m_rules;
    ChosenFiles& m_chosen;
    WalkTally& m_tally;
    std::set<platform::TreeDirectory::Identity> m_entered;
};

}

long walk_directory(std::string_view directory, const WalkRules& rules, ChosenFiles& chosen, WalkTally& tally)
{
    auto start = platform::TreeDirectory::open(directory);
    if (!start)
        return 0;
    // A drive root ("C:\") loses its "\", which the names below it bring along.
    if (directory.ends_with('\\'))
        directory.remove_suffix(1);
    return Walk(rules, chosen, tally).walk(*start, std::string(directory));
}

}
