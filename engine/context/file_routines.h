#pragma once

#include <string>

// Copying, moving and deleting whole files, shared by the archive and wipe engines.
namespace engine {

// 0, or the message number of the failure: no_memory, open_failed,
// date_time_query_failed, create_failed, read_failed or write_failed. The
// destination gets the source's date and time; a destination that could not
// be written completely is removed again.
int copy_file(const std::string& source, const std::string& destination);
// A rename on the same drive (0, or -1 when it fails); across drives a copy,
// then the source is made writable and deleted: 0, -1, or the message number
// of a failed copy (or attributes_query_failed, set_attributes_failed).
int move_file(const std::string& source, const std::string& destination);
// 0, or -1 when the file could not be deleted. With make_writable the
// read-only attribute is cleared first.
int delete_file(const std::string& path, bool make_writable);

}
