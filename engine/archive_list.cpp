/*
 * Lists an archive by reading member headers one after another and handing a formatted line for
 * each to the listing callback, if one is set.
 */
#include "engine/archive_list.h"

#include "engine/engine_context.h"
#include "engine/member_header.h"
#include "engine/member_listing.h"
#include "shell/messages.h"
#include "shell/operation_state.h"

namespace engine {

int list_archive(const std::string& archive_path)
{
    OperationContext& context = operation_context();
    auto archive = platform::File::open(archive_path, platform::OpenMode::Read);
    if (!archive) {
        shell::show_message(3);
        return 0;
    }
    context.current_archive_path = archive_path;
    const auto& member_list = shell::operation_state().member_list;
    while (read_member_header(*archive) == 1) {
        if (member_list)
            member_list(listing_line(current_header()));
        // Skipped with or without a callback: the next header is read from where this leaves the
        // file.
        skip_member_data(*archive);
    }
    archive->close();
    return 0;
}

}
