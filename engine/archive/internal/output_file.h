#pragma once

#include "platform/files/held_directory.h"

#include <optional>
#include <string>

// Where an extracted member goes. Nothing is written under the output name
// until the member's data has been checked and decrypted into a temporary
// file; then that file takes the output's place in one step. The output name
// comes from the archive and is exact below the target directory: a file
// whose name differs only in case is another file.
namespace engine {

// The target directory of an extraction and what its members are checked
// against, looked up once for all of them: the directory held open (its way
// down is found again for each member, link-free), and the program's own path.
class ExtractionTarget {
public:
    // `directory` as the user named it.
    explicit ExtractionTarget(std::string directory);
    // The directory held open, opened at the first call; nullptr when it
    // cannot be opened, and the next call tries again.
    const platform::HeldDirectory* held();
    // The target as a prefix of the output names (it ends in "\").
    const std::string& directory() const { return m_directory; }
    const std::string& program_path() const { return m_program_path; }

private:
    std::string m_directory;
    std::string m_program_path;
    std::optional<platform::HeldDirectory> m_held;
};

// Decides whether `name` below the target (`destination`, held open as
// `target`) may receive the member: 1 yes, and nothing stands under the name;
// 2 yes, over what stands there (in both cases its directories exist now); -1
// pass it over (the user said "&nein", or it is the program or
// the archive being read: notice program_onto_itself / input_onto_itself), 0
// it cannot be created (the caller shows create_failed). A directory on the
// way that is a symbolic link, or an existing output that is read-only or a
// directory, is 0.
int create_output_file(const std::string& name, const ExtractionTarget& destination, const platform::HeldDirectory& target);

// Puts the finished temporary file in the place of `name` below the target,
// replacing (never following) whatever stands there, with the date the file
// has. What it replaces, it replaces only with data flushed to the disk; a
// file that takes a free name is left to the system's write-back, since the
// archive still holds its data. 0; create_failed when it could not be put in
// place, or the copy across file systems was cancelled (the output
// unchanged); write_failed when its data could not be written or flushed.
int install_output_file(platform::File& temp, const std::string& name, const platform::HeldDirectory& target);

}
