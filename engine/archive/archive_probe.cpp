/*
 * Classifies a file by its first bytes: one function records the cipher found in the shared
 * operation state, the other only answers whether the file is a lone zero byte.
 */
#include "engine/archive/archive_probe.h"

#include "engine/archive/member_header.h"
#include "engine/context/read_fully.h"
#include "platform/files/file.h"
#include "state/message_number.h"
#include "state/operation_state.h"

#include <array>

namespace engine {

std::uint8_t probe_archive(const std::string& path)
{
    auto file = platform::File::open(path, platform::OpenMode::Read);
    if (!file)
        return state::message::open_failed;
    state::OperationState& state = state::operation_state();
    state.input_is_archive = false;
    state.cipher_des = false;
    state.cipher_srotor = false;

    std::array<std::uint8_t, 7> start {};
    if (read_fully(*file, start) == static_cast<std::int64_t>(start.size())) {
        // The tag is the five bytes at offsets 2 to 6; a file shorter than seven bytes leaves all
        // three flags false.
        std::string_view tag(reinterpret_cast<const char*>(start.data()) + 2, 5);
        state.cipher_des = tag == method_des;
        state.cipher_srotor = !state.cipher_des && tag == method_srotor;
        state.input_is_archive = state.cipher_des || state.cipher_srotor;
    }
    static_cast<void>(file->close());   // only read: a failed close changes nothing
    return 0;
}

bool is_empty_archive(const std::string& path)
{
    auto file = platform::File::open(path, platform::OpenMode::Read);
    if (!file)
        return false;
    // Two bytes are requested so that a count of 1 shows the file ends after its first byte; a
    // longer file gives 2.
    std::array<std::uint8_t, 2> start { 1, 1 };
    bool only_marker = read_fully(*file, start) == 1 && start[0] == 0;
    static_cast<void>(file->close());   // only read: a failed close changes nothing
    return only_marker;
}

}
