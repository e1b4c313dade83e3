/*
 * Checks an archive without its password, member by member in stored order. For each member the
 * header is read, extended headers are skipped, the stored data runs through a CRC and a line with
 * the verdict is written; at the end marker or the end of the file the archive's end is examined.
 * The file position carries the loop: the next header can be read only once the previous member's
 * data is consumed, so faults that lose the position end the loop, while others are counted and
 * passed over. A counted fault makes the command fail; otherwise the session supplies the status.
 */
#include "cli/command.h"

#include "cli/cancel_request.h"
#include "cli/command_support.h"
#include "cli/printable_text.h"

#include "engine/crypto/crc16.h"
#include "engine/archive/member_header.h"
#include "platform/text_and_time/charset.h"
#include "platform/files/file.h"
#include "state/messages.h"
#include "state/operation_state.h"

#include <algorithm>
#include <vector>

namespace cli {

namespace {

constexpr std::size_t read_piece = 65536;

// CrcWrong and UnknownMethod leave the file behind the member's data, Unreadable does not; execute
// relies on that difference.
enum class Verdict { Sound, CrcWrong, UnknownMethod, Unreadable };

// Reads a member's stored data (the file stands at its first byte) and
// compares its CRC with the header's.
Verdict check_stored_data(platform::File& archive, std::uint32_t length, std::uint16_t expected_crc)
{
    std::vector<std::uint8_t> buffer(read_piece);
    std::uint16_t running_crc = 0;
    // 150000 bytes are read as 65536, 65536 and 18928. A length of 0 reads nothing, and the
    // initial CRC of 0 is compared as it is.
    for (std::uint32_t left = length; left > 0;) {
        std::size_t want = std::min<std::size_t>(left, buffer.size());
        std::int64_t got = archive.read(std::span(buffer.data(), want));
        // A short read is a failure just like an error, because the header promised these bytes.
        if (got != static_cast<std::int64_t>(want)) {
            state::show_message(state::message::read_failed);
            return Verdict::Unreadable;
        }
        running_crc = engine::crc_update(running_crc, std::span<const std::uint8_t>(buffer.data(), want));
        left -= static_cast<std::uint32_t>(want);
    }
    return running_crc == expected_crc ? Verdict::Sound : Verdict::CrcWrong;
}

// Writes what is wrong with the archive's end, if anything; false when it is not the end marker alone.
bool report_archive_end(ConsoleSession& session, engine::ArchiveEnd end, const std::string& last_member)
{
    switch (end) {
    case engine::ArchiveEnd::Marker:
        return true;
    case engine::ArchiveEnd::MissingMarker:
        session.write_output(last_member.empty()
                                 ? "Die Endmarke fehlt: Die Datei hat keinen Inhalt.\n"
                                 : "Die Endmarke fehlt: Das Archiv endet nach " + last_member + " (abgeschnitten ?).\n");
        return false;
    case engine::ArchiveEnd::DataAfterMarker:
        session.write_output(last_member.empty()
                                 ? "Hinter der Endmarke am Anfang der Datei stehen weitere Daten.\n"
                                 : "Hinter der Endmarke nach " + last_member + " stehen weitere Daten.\n");
        return false;
    // No text is written here, yet the caller counts it as damage.
    case engine::ArchiveEnd::Unreadable:
        return false;
    }
    return false;
}

class VerifyCommand : public Command {
public:
    std::string_view name() const override { return "verify"; }
    std::string_view synopsis() const override { return "verify ARCHIV"; }
    std::string_view summary() const override { return "ein Archiv ohne Passwort prüfen"; }
    std::string_view description() const override
    {
        return "Prüft die Kopfsumme und die CRC jedes Mitglieds und das Ende des Archivs und\n"
               "zeigt je Mitglied eine Zeile. Ein Passwort wird nicht gebraucht.";
    }
    std::span<const OptionSpec> options() const override { return {}; }
    std::size_t minimum_operands() const override { return 1; }

    int execute(const ParsedArguments& arguments, ConsoleSession& session) override
    {
        if (arguments.operands.size() != 1)
            return usage_error(session, *this, "verify nimmt genau ein Archiv.");
        auto path = dos_path_of_operand(session, arguments.operands.front());
        if (!path)
            return exit_usage;
        session.ui().set_subjects(arguments.operands.front(), {}, {});
        auto archive = platform::File::open(*path, platform::OpenMode::Read);
        if (!archive) {
            state::show_message(state::message::open_failed);
            return exit_failed;
        }

        int damaged = 0;
        std::string previous_member;
        for (;;) {
            // Looked at between members, so a member already begun is still read to its end.
            if (cancel_requested()) {
                state::operation_state().abort_flag = true;
                break;
            }
            bool end_marker_read = false;
            // 0 means that no further member follows, a negative value an invalid header, and a
            // positive one a member whose header is now in current_header().
            int read = engine::read_member_header(*archive, &end_marker_read);
            if (read == 0) {
                if (!report_archive_end(session, engine::check_archive_end(*archive, end_marker_read), previous_member))
                    ++damaged;
                break;
            }
            // Without a valid header the length of the data is unknown, and so is the place where
            // the next member starts.
            if (read < 0) {
                ++damaged;
                session.write_output(previous_member.empty()
                                         ? "Der erste Mitgliedskopf ist ungültig.\n"
                                         : "Der Mitgliedskopf nach " + previous_member + " ist ungültig.\n");
                break;
            }
            const engine::MemberHeader& header = engine::current_header();
            // Name, CRC and method are copied before skip_extended_headers reads on, so they do
            // not depend on what the shared header holds afterwards.
            std::string name = printable(platform::oem_to_utf8(header.member_name));
            std::uint16_t expected_crc = header.data_crc;
            std::string method = header.method_tag();
            auto length = engine::skip_extended_headers(*archive);
            Verdict verdict = !length ? Verdict::Unreadable : check_stored_data(*archive, *length, expected_crc);
            // Tested only for intact data, so a damaged member of an unknown method is reported as
            // a CRC error.
            if (verdict == Verdict::Sound && method != engine::method_des && method != engine::method_srotor)
                verdict = Verdict::UnknownMethod;
            bool written = false;
            switch (verdict) {
            case Verdict::Sound:
                written = session.write_output(name + ": in Ordnung\n");
                break;
            case Verdict::CrcWrong:
                written = session.write_output(name + ": beschädigt (CRC-Fehler)\n");
                break;
            case Verdict::UnknownMethod:
                written = session.write_output(name + ": unbekanntes Archivformat " + method + "\n");
                break;
            case Verdict::Unreadable:
                written = session.write_output(name + ": beschädigt (Daten nicht lesbar)\n");
                break;
            }
            // A failed write ends the loop before this member is counted; unless an earlier one
            // was damaged, the session's status decides.
            if (!written)
                break;
            if (verdict == Verdict::Sound) {
                previous_member = name;
                continue;
            }
            // Counts an unknown method too, although its CRC is right.
            ++damaged;
            // The position is lost somewhere inside the member, so no next header can be found.
            if (verdict == Verdict::Unreadable)
                break;
            previous_member = name;
        }
        static_cast<void>(archive->close());   // only read: a failed close changes nothing
        if (damaged > 0)
            return exit_failed;
        return session.exit_status();
    }
};

}

std::unique_ptr<Command> make_verify_command()
{
    return std::make_unique<VerifyCommand>();
}

}
