#include "engine/archive/internal/archive_add.h"

#include "engine/context/engine_context.h"
#include "engine/context/engine_temp_file.h"
#include "engine/context/engine_ui.h"
#include "engine/archive/internal/member_copy.h"
#include "engine/archive/internal/member_encryption.h"
#include "engine/archive/member_header.h"
#include "engine/archive/name_matching.h"
#include "engine/context/temp_drive_choice.h"
#include "platform/files/temp_file.h"
#include "platform/files/test_hooks.h"
#include "platform/files/writer_lock.h"
#include "state/messages.h"
#include "state/operation_state.h"

#include <algorithm>
#include <optional>

namespace engine {

namespace {

// Owns the files of one add: on every way out both archives are closed and a
// temporary archive that did not take the old one's place is deleted.
class AddFiles {
public:
    ~AddFiles()
    {
        OperationContext& context = operation_context();
        close_archive_in();
        // In place or given up, what is left of the temporary archive goes.
        if (context.archive_out && context.archive_out->is_open() && !platform::discard_temp_file(*context.archive_out))
            state::show_message(state::message::delete_failed);
        context.archive_out.reset();
    }
    static void close_archive_in()
    {
        auto& archive = operation_context().archive_in;
        if (archive && archive->is_open())
            static_cast<void>(archive->close());   // only read: a failed close changes nothing
        archive.reset();
    }
};

int cancel_add()
{
    state::operation_state().abort_flag = true;
    EngineUi& ui = engine_ui();
    ui.show_wait_cursor();
    {
        AddFiles discard;
    }
    ui.restore_cursor();
    return 1;
}

// The old members that the new files replace: those whose names match a file
// that was stored (or counted, being empty). A file that failed keeps its old member.
bool is_replaced(const std::string& member_name, const std::vector<std::string>& names,
                 const std::vector<bool>& processed)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (processed[i] && name_matches(member_name, names[i]) == 1)
            return true;
    }
    return false;
}

// false when the merge ended through a failure, a damaged header or a cancel.
bool merge_old_members(const std::vector<std::string>& names, const std::vector<bool>& processed)
{
    OperationContext& context = operation_context();
    const bool& abort_flag = state::operation_state().abort_flag;
    for (;;) {
        bool end_marker_read = false;
        int read = read_member_header(*context.archive_in, &end_marker_read);
        if (read < 0)
            return false;
        if (read == 0) {
            // Data behind the end marker would be dropped from the new archive without a word.
            ArchiveEnd end = check_archive_end(*context.archive_in, end_marker_read);
            if (end == ArchiveEnd::DataAfterMarker)
                state::show_message(archive_end_message(end));
            return end != ArchiveEnd::DataAfterMarker && end != ArchiveEnd::Unreadable && !abort_flag;
        }
        if (is_replaced(current_header().member_name, names, processed)) {
            skip_member_data(*context.archive_in);
        } else {
            engine_ui().show_phase(Phase::Merging);
            copy_member_unchanged();
        }
        if (abort_flag)
            return false;
        pump_messages();
    }
}

// The room test of an append: the drive must hold the old and the new archive
// side by side. Less room than the old archive alone is no room at all.
bool output_drive_has_room(std::uint64_t old_size, std::uint64_t new_size)
{
    std::uint64_t free = temp_drives().output_drive_free;
    return free > old_size && free - old_size > new_size;
}

// 0 when the new archive is in place; otherwise the message number, or -1
// when a cancel stopped the copy across file systems (the old archive untouched).
int put_new_archive_in_place(const std::string& archive_path)
{
    OperationContext& context = operation_context();
    engine_ui().show_phase(Phase::Copying);
    platform::DosError error = platform::put_temp_file_in_place(*context.archive_out, archive_path,
                                                                cancel_between_blocks);
    if (error == platform::DosError::None)
        return 0;
    if (state::operation_state().abort_flag)
        return -1;
    return error == platform::DosError::DiskFull ? state::message::no_room : state::message::delete_failed;
}

// The add's right to replace the archive: 0, or the message number when another writer has it.
int lock_archive(const std::string& archive_path, std::optional<platform::WriterLock>& lock)
{
    auto taken = platform::lock_for_writing(archive_path);
    if (!taken)
        return taken.error() == platform::DosError::SharingViolation ? state::message::archive_in_use
                                                                      : state::message::create_failed;
    lock = std::move(taken.value());
    return 0;
}

}

int add_to_archive(const std::string& archive_path, const std::vector<std::string>& names,
                   const std::vector<std::uint64_t>& sizes)
{
    state::OperationState& state = state::operation_state();
    OperationContext& context = operation_context();
    EngineUi& ui = engine_ui();

    // Held until the add returns, so that a second writer cannot lose what this one adds.
    std::optional<platform::WriterLock> lock;
    if (int refused = lock_archive(archive_path, lock); refused != 0) {
        state::show_message(refused);
        state.abort_flag = true;
        return 0;
    }
    platform::faults::pause_point("add-locked");
    if (choose_temp_drive(state.selection_total, archive_path) == -1) {
        state::show_message(state::message::no_temp_room);
        state.abort_flag = true;
        return 0;
    }
    AddFiles files;
    if (auto old_archive = platform::File::open(archive_path, platform::OpenMode::Read))
        context.archive_in = std::move(old_archive.value());
    context.current_archive_path = archive_path;
    auto temp_archive = create_engine_temp_file();
    if (!temp_archive) {
        state::show_message(state::message::create_failed);
        state.abort_flag = true;
        return 0;
    }
    context.archive_out = std::move(temp_archive.value());
    context.archive_out->write_behind(write_behind_stride);
    // Held once, so that every file read lies in the tree it had when the add began.
    auto start_directory = platform::HeldDirectory::open(".");
    if (!start_directory) {
        state::show_message(state::message::open_failed);
        state.abort_flag = true;
        return 0;
    }

    const std::size_t count = std::min(names.size(), sizes.size());
    std::vector<bool> processed(count, false);
    bool any_processed = false;
    context.remaining_files = count;
    context.remaining_bytes = state.selection_total;
    context.done_bytes = 0;
    for (std::size_t i = 0; i < count; ++i) {
        current_header().member_name = names[i];
        context.file_size = sizes[i];
        --context.remaining_files;
        ui.show_remaining_files(context.remaining_files);
        // An empty file is counted as done, but no member is stored for it.
        processed[i] = context.file_size == 0 || encrypt_member(*start_directory) == 1;
        any_processed = any_processed || processed[i];
        if (state.abort_flag)
            return cancel_add();
    }
    if (!any_processed)
        return 0;

    if (context.archive_in && state.append_mode && !merge_old_members(names, processed))
        return cancel_add();

    ui.show_wait_cursor();
    auto cancel_end_phase = [&ui] {
        ui.restore_cursor();
        return cancel_add();
    };
    const std::uint8_t end_marker = 0;
    bool written = context.archive_out->write({ &end_marker, 1 }) == 1;
    if (!context.archive_out->flush_to_disk() || !written) {
        state::show_message(state::message::write_failed);
        return cancel_end_phase();
    }
    if (state.append_mode) {
        auto old_size = file_size_by_search(archive_path);
        std::int64_t new_size = context.archive_out->size();
        if (!old_size || new_size < 0) {
            state::show_message(state::message::attributes_query_failed);
            return cancel_end_phase();
        }
        if (!output_drive_has_room(*old_size, static_cast<std::uint64_t>(new_size))) {
            state::show_message(state::message::no_room);
            return cancel_end_phase();
        }
    }
    AddFiles::close_archive_in();
    int failure = put_new_archive_in_place(archive_path);
    if (failure < 0)
        return cancel_end_phase();
    if (failure == 0)
        platform::faults::pause_point("add-archive-replaced");
    if (failure != 0) {
        state::show_message(failure);
        state.abort_flag = true;
    }
    ui.restore_cursor();
    return 0;
}

}
