// The installer's copy phase alone, for bench/installer_copy.sh: loads the
// setup script given, takes C: to be the directory given, and copies the
// install section into the target directory named, through the same copy
// steps as `install` but with answers that never ask anything. The first
// copy error ends it with a message. Times nothing itself: the script times
// the whole run beside `cp`.
//
// Usage: bench_installer_copy DRIVE_DIRECTORY SCRIPT TARGET SOURCE
//   SCRIPT, TARGET and SOURCE are DOS paths on that drive (C:\...).

#include "installer/copy_filter.h"
#include "installer/install_directories.h"
#include "installer/install_files.h"
#include "installer/script_loading.h"

#include "platform/files/drives.h"

#include <cstdio>
#include <string>

namespace {

class NeverAsking final : public installer::CopyEventHandler, public installer::CopyDisplay {
public:
    installer::ErrorAnswer copy_error(int code, std::string_view path) override
    {
        std::fprintf(stderr, "bench_installer_copy: copy error %d: %.*s\n", code, static_cast<int>(path.size()),
                     path.data());
        return installer::ErrorAnswer::Abort;
    }
    bool copy_progress(int, std::string_view) override { return true; }
    installer::DiskAnswer need_disk(char disk, std::string& directory) override
    {
        std::fprintf(stderr, "bench_installer_copy: disk %c not found in %s\n", disk, directory.c_str());
        return installer::DiskAnswer::Abort;
    }
    bool copy_filter(int, std::string_view entry) override { return installer::copied_by_installer(entry); }
    void copy_begin() override {}
    void copy_end(int) override {}
    void copying_begins(std::size_t) override {}
};

}

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fputs("usage: bench_installer_copy DRIVE_DIRECTORY SCRIPT TARGET SOURCE\n", stderr);
        return 2;
    }
    platform::set_drive_table({ { 'C', argv[1], platform::DriveType::Fixed } });
    if (!installer::load_script(argv[2])) {
        std::fprintf(stderr, "bench_installer_copy: script %s not loaded\n", argv[2]);
        return 2;
    }
    installer::install_directories() = { argv[3], argv[4] };
    NeverAsking answers;
    return installer::install_files(installer::install_section, answers, answers) ? 0 : 1;
}
