/*
 * Reads the archive header by header, hands a listing line for each member with a printable name
 * to the member_list callback, and skips the data between headers. After a regular end it shows a
 * message on how the archive ended.
 */
#include "engine/archive/internal/archive_list.h"

#include "engine/context/engine_context.h"
#include "engine/archive/member_header.h"
#include "engine/archive/internal/member_listing.h"
#include "engine/archive/internal/member_name_check.h"
#include "state/messages.h"
#include "state/operation_state.h"

namespace engine {

int list_archive(const std::string& archive_path)
{
    OperationContext& context = operation_context();
    auto archive = platform::File::open(archive_path, platform::OpenMode::Read);
    if (!archive) {
        state::show_message(state::message::open_failed);
        return 0;
    }
    context.current_archive_path = archive_path;
    // The callback may be unset; the archive is then still walked and its end checked.
    const auto& member_list = state::operation_state().member_list;
    bool end_marker_read = false;
    int read = 0;
    while ((read = read_member_header(*archive, &end_marker_read)) == 1) {
        // Such a name would break the listing line and could rewrite a terminal that shows it.
        if (has_control_characters(current_header().member_name))
            state::show_message(state::message::invalid_member_name);
        else if (member_list)
            member_list(listing_line(current_header()));
        // Skipped for a refused name too, since the next header lies behind this data.
        skip_member_data(*archive);
    }
    // A negative result means a header could not be read, so there is no end to judge.
    if (read == 0)
        state::show_message(archive_end_message(check_archive_end(*archive, end_marker_read)));
    static_cast<void>(archive->close());   // only read: a failed close changes nothing
    return 0;
}

}
