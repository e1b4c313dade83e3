/*
 * Walks the archive once from front to back and extracts the selected members as they turn up. The
 * open archive, its path and the progress counters go into the shared operation context, since
 * extract_member is handed nothing but the destination. Members not selected are skipped. The loop
 * ends at the archive's end, at a damaged header, once as many members as names were extracted, or
 * when the abort flag is set.
 */
#include "engine/archive/internal/archive_extract.h"

#include "engine/context/engine_context.h"
#include "engine/context/engine_ui.h"
#include "engine/archive/internal/member_extraction.h"
#include "engine/archive/member_header.h"
#include "engine/archive/name_matching.h"
#include "state/messages.h"
#include "state/operation_state.h"

namespace engine {

namespace {

// Closes the archive on every way out.
struct ArchiveInCloser {
    ~ArchiveInCloser()
    {
        auto& archive = operation_context().archive_in;
        if (archive && archive->is_open())
            static_cast<void>(archive->close());   // only read: a failed close changes nothing
        archive.reset();
    }
};

}

int extract_from_archive(const std::string& archive_path, const std::vector<std::string>& names,
                         const std::vector<std::uint64_t>& sizes)
{
    state::OperationState& state = state::operation_state();
    OperationContext& context = operation_context();
    auto archive = platform::File::open(archive_path, platform::OpenMode::Read);
    if (!archive) {
        state::show_message(state::message::open_failed);
        state.abort_flag = true;
        return 0;
    }
    context.archive_in = std::move(archive.value());
    // Declared after the archive has moved into the context, so every return below closes and
    // empties archive_in.
    ArchiveInCloser closer;
    context.current_archive_path = archive_path;

    const NameSelection selection(names);
    ExtractionTarget destination(state.output_name);
    // With no names the count is 0 and no header is read.
    const std::size_t count = names.size();
    std::size_t processed = 0;
    context.remaining_files = count;
    context.remaining_bytes = state.selection_total;
    context.done_bytes = 0;
    while (processed < count) {
        int read = read_member_header(*context.archive_in);
        if (read == 0)
            break;
        if (read < 0) {
            // Message 11 is shown; the members behind a damaged header are out of reach.
            state.abort_flag = true;
            return 1;
        }
        if (!selection.selects(current_header().member_name)) {
            // The data must be passed over, or the next header read would start inside it.
            skip_member_data(*context.archive_in);
            continue;
        }
        // Sizes are indexed by members extracted so far, not by position in names: the third one
        // extracted takes sizes[2]. Past the end of the list the stored size stands in.
        context.file_size = processed < sizes.size() ? sizes[processed] : current_header().stored_size;
        --context.remaining_files;
        engine_ui().show_remaining_files(context.remaining_files);
        extract_member(destination);
        ++processed;
        if (state.abort_flag)
            return 1;
    }
    return 0;
}

}
