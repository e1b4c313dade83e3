/*
 * Derives DOS attributes, DOS time stamps and default permissions from what the host reports.
 */
#include "platform/files/internal/host_attributes.h"

#include "platform/files/file_attributes.h"

namespace platform {

bool is_read_only(const struct stat& status) { return (status.st_mode & S_IWUSR) == 0; }

std::uint8_t dos_attributes_of(const struct stat& status, std::string_view host_name)
{
    std::uint8_t attributes = S_ISDIR(status.st_mode) ? attribute::directory : attribute::archive;
    if (!S_ISLNK(status.st_mode) && is_read_only(status))
        attributes |= attribute::read_only;
    if (host_name.size() > 1 && host_name.front() == '.' && host_name != "..")
        attributes |= attribute::hidden;
    return attributes;
}

DosDateTime dos_date_time_of(std::int64_t unix_seconds)
{
    if (auto packed = dos_from_unix(unix_seconds))
        return *packed;
    // The conversion gave nothing, so the year picks the end: 1975 gives 1 January 1980, 2110 the
    // last moment of 2107, with 58 seconds because DOS counts in steps of two.
    if (local_from_unix(unix_seconds).year < 1980)
        return pack_dos_date_time(LocalTime { 1980, 1, 1, 0, 0, 0 });
    return pack_dos_date_time(LocalTime { 2107, 12, 31, 23, 59, 58 });
}

mode_t process_umask()
{
    // The host tells the umask only by replacing it, so it is read once and kept; a later change
    // is not seen.
    static const mode_t mask = [] {
        mode_t current = ::umask(0);
        ::umask(current);
        return current;
    }();
    return mask;
}

}
