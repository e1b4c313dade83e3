/*
 * Implements the extract command, which runs the engine twice over the archive. execute() checks
 * options and paths, lists the members and picks those that match the operands; then it prepares
 * the target drive, reads the password, fills the shared operation state and starts the engine
 * again with the chosen names and sizes. The shared settings and operation state steer that second
 * run, while callbacks on the session's UI supply the names, reasons and notes for what goes wrong
 * or is kept.
 */
#include "cli/command.h"

#include "cli/command_support.h"
#include "cli/host_paths.h"
#include "cli/output_drive.h"
#include "cli/password_input.h"

#include "engine/archive/archive_operation.h"
#include "engine/archive/member_header.h"
#include "engine/archive/name_matching.h"
#include "platform/files/dos_error.h"
#include "platform/text_and_time/charset.h"
#include "state/list_line.h"
#include "state/messages.h"
#include "state/message_number.h"
#include "state/operation_state.h"
#include "state/settings.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace cli {

namespace {

namespace fs = std::filesystem;

constexpr std::array extract_options {
    OptionSpec { "-C", true, {}, "VERZEICHNIS", "dorthin auspacken (Vorgabe: das aktuelle Verzeichnis)" },
    OptionSpec { "--flat", false, {}, {}, "alle Dateien direkt ins Ziel, ohne Unterverzeichnisse" },
    OptionSpec { "--overwrite", true, "ask|all|never", {},
                 "vorhandene Dateien: fragen (Vorgabe), alle oder keine überschreiben" },
    OptionSpec { "--no-password-check", false, {}, {}, "auch Mitglieder mit unerwarteten Füllbytes schreiben" },
};

// One line of the listing. The name stays in the OEM character set, since the patterns are
// converted to it for matching and the engine gets the names back in the same form.
struct Member {
    std::string name;   // OEM
    std::uint64_t size = 0;
};

// The members in archive order, from the engine's listing.
std::vector<Member> list_members(const std::string& archive)
{
    std::vector<Member> members;
    state::OperationState& state = state::operation_state();
    // The callback writes into the local vector by reference, so it has to be taken out of the
    // shared state before this function returns.
    state.member_list = [&members](const std::string& line) {
        // A negative size becomes 0; cast to unsigned it would turn into a huge number and ruin
        // the total used for preparing the output drive.
        std::int64_t size = state::line_size(line);
        members.push_back({ state::line_path(line), size < 0 ? 0 : static_cast<std::uint64_t>(size) });
    };
    engine::archive_operation('L', archive, {}, {});
    state.member_list = nullptr;
    return members;
}

// The file named by the engine's question before an existing file is overwritten (Windows
// character set): the text between the question's lead and its end, which a long name may have
// cut off. The whole text when it is not that question.
std::string file_of_overwrite_question(const std::string& text)
{
    auto lead = state::load_string(state::message::file_named);
    auto tail = state::load_string(state::message::exists_overwrite);
    if (!lead || !tail || !text.starts_with(*lead))
        return text;
    const std::string rest = text.substr(lead->size());
    // Tries ever longer names, rebuilds the question from each and cuts it to the length of the
    // real text. With lead "AB", tail "YZ" and text "ABnameY", length 4 builds "ABnameYZ", which
    // is cut to "ABnameY" and matches, so "name" is returned. The shortest match wins, which keeps
    // a piece of the tail out of the name. If the tail is cut off completely, the full rest
    // matches.
    for (std::size_t length = 0; length <= rest.size(); ++length) {
        std::string built = *lead + rest.substr(0, length) + *tail;
        if (built.size() > text.size())
            built.resize(text.size());
        if (built == text)
            return rest.substr(0, length);
    }
    return rest;
}

// Nothing is skipped silently: each existing file kept is named; kept because there was no
// terminal to ask on, it counts as a failure, as the user did not choose it.
void report_kept_file(ConsoleSession& session, const std::string& question, bool chosen)
{
    std::string name = platform::ansi_to_utf8(file_of_overwrite_question(question));
    if (chosen)
        session.note(name + ": existiert schon und bleibt unverändert.");
    else
        session.report(name + ": existiert schon und bleibt unverändert (kein Terminal zum Fragen).");
}

// Why the engine refused to write the current member where no system call failed: what stands under its name.
std::string refusal_reason(int number, const fs::path& target, bool flat)
{
    // Only a failed creation can be explained by what already stands under the name; other
    // messages get no extra reason.
    if (number != state::message::create_failed)
        return {};
    std::string name = platform::oem_to_utf8(engine::current_header().member_name);
    std::replace(name.begin(), name.end(), '\\', '/');
    // Has to form the same path the engine writes to: with flat set, "SUB\A.TXT" becomes A.TXT
    // directly in the target, otherwise SUB/A.TXT below it.
    fs::path path = target / (flat ? fs::path(name).filename() : fs::path(name));
    std::error_code error;
    // The link itself is examined, not its destination, so a symbolic link gives neither of the
    // reasons below. A missing path or a failed query also ends with an empty result.
    fs::file_status status = fs::symlink_status(path, error);
    if (fs::is_directory(status))
        return "ist ein Verzeichnis";
    if (fs::is_regular_file(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none)
        return "die vorhandene Datei ist schreibgeschützt";
    return {};
}

// Keeps no data of its own; what a run needs lives in execute(), the session and the shared state.
class ExtractCommand : public Command {
public:
    std::string_view name() const override { return "extract"; }
    std::string_view synopsis() const override
    {
        return "extract [-C VERZEICHNIS] [--flat] [--overwrite=ask|all|never] [--no-password-check] ARCHIV "
               "[MITGLIED...]";
    }
    std::string_view summary() const override { return "Mitglieder entschlüsseln und auspacken"; }
    std::string_view description() const override
    {
        return "Entschlüsselt alle Mitglieder von ARCHIV oder die genannten (Namen wie list sie\n"
               "hinter dem Tabulator zeigt; * und ? als Platzhalter). Das Passwort wird einmal\n"
               "erfragt oder aus der ersten Zeile der Standardeingabe gelesen.";
    }
    std::span<const OptionSpec> options() const override { return extract_options; }
    std::size_t minimum_operands() const override { return 1; }

    int execute(const ParsedArguments& arguments, ConsoleSession& session) override
    {
        auto policy = question_policy_named(arguments.value("--overwrite").value_or("ask"));
        if (!policy)
            return usage_error(session, *this, "--overwrite: erwartet ask, all oder never");
        // Without -C the target is the working directory, which then must have a DOS form; with -C
        // a missing one does no harm here.
        if (!arguments.value("-C")
            && !session.require_working_directory("mit -C VERZEICHNIS wird in ein anderes Verzeichnis entpackt."))
            return exit_failed;
        std::string target_operand = arguments.value("-C").value_or(".");
        std::error_code error;
        // The error code keeps a missing or unreachable path from throwing; it simply counts as no
        // directory.
        if (!fs::is_directory(resolved_host_path(target_operand, session.working_directory()), error))
            return usage_error(session, *this, target_operand + ": ist kein Verzeichnis.");
        auto target = dos_path_of_operand(session, target_operand);
        auto archive = dos_path_of_operand(session, arguments.operands.front());
        if (!target || !archive)
            return exit_usage;
        // The member is what is written; everything read comes from the archive.
        session.ui().set_subjects(
            arguments.operands.front(),
            [](std::size_t) { return platform::oem_to_utf8(engine::current_header().member_name); },
            { state::message::invalid_header, state::message::read_failed, state::message::unknown_archive_format,
              state::message::end_marker_missing, state::message::data_after_end_marker },
            [target_host = resolved_host_path(target_operand, session.working_directory()),
             flat = arguments.has("--flat") || state::settings().CD == 0](int number) {
                return refusal_reason(number, target_host, flat);
            });

        std::vector<std::string> patterns;
        for (std::size_t i = 1; i < arguments.operands.size(); ++i) {
            auto oem = platform::utf8_to_oem(arguments.operands[i]);
            if (!oem)
                return usage_error(session, *this, arguments.operands[i] + ": Der Name hat Zeichen ohne DOS-Form.");
            patterns.push_back(*oem);
        }

        std::vector<std::string> names;
        std::vector<std::uint64_t> sizes;
        std::uint64_t total = 0;
        std::vector<bool> pattern_used(patterns.size(), false);
        for (const Member& member : list_members(*archive)) {
            bool selected = patterns.empty();
            for (std::size_t p = 0; p < patterns.size(); ++p) {
                // The loop goes on after a match, so each pattern that fits is marked as used.
                // With "*.TXT" and "A*", the member A.TXT marks both but is added only once.
                if (engine::name_matches(member.name, patterns[p]) == 1) {
                    selected = true;
                    pattern_used[p] = true;
                }
            }
            if (!selected)
                continue;
            names.push_back(member.name);
            sizes.push_back(member.size);
            total += member.size;
        }
        for (std::size_t p = 0; p < patterns.size(); ++p)
            if (!pattern_used[p])
                session.report(arguments.operands[p + 1] + ": ist nicht im Archiv.");
        // With nothing to extract the run ends before the user is asked for a password. An empty
        // archive without patterns is no failure by itself.
        if (names.empty())
            return session.exit_status();

        // Comes before the password prompt, so a drive that cannot be prepared ends the run
        // without asking.
        if (!prepare_output_drive(session, *target, total))
            return exit_failed;
        if (read_session_password(session.terminal(), false) != 0)
            return exit_failed;

        state::OperationState& state = state::operation_state();
        if (arguments.has("--flat"))
            state::settings().CD = 0;
        session.ui().set_question_policy(*policy);
        // Called for existing files that are kept without a question, so that each of them is
        // named to the user.
        session.ui().on_declined_question([&session](const std::string& question, bool chosen) {
            report_kept_file(session, question, chosen);
        });
        state.ask_overwrite = *policy != QuestionPolicy::All;
        // The way to a member whose pad bytes look wrong, for a file that changed length while it was encrypted.
        state.password_check = !arguments.has("--no-password-check");
        // As other archivers do: a damaged member is reported and the intact ones are still extracted.
        state.extract_past_damaged_members = true;
        state.operation_code = state::operation_decrypt;
        state.selection_count = names.size();
        state.selection_total = total;
        state.input_path = *archive;
        // The engine gets the target with exactly one added separator where none is there:
        // "C:\OUT" becomes "C:\OUT\", while "C:\" stays as it is.
        state.output_name = target->back() == '\\' ? *target : *target + "\\";
        state.abort_flag = false;
        if (!session.enter(*target)) {
            session.report(target_operand + ": Verzeichnis nicht erreichbar.");
            return exit_failed;
        }
        // A reason left by the checks before the operation would name the wrong cause.
        platform::clear_last_host_error();
        // Names and sizes are parallel lists, so entry i of one belongs to entry i of the other;
        // both were filled in the same loop.
        engine::archive_operation('X', *archive, names, sizes);
        state.session_password.clear();
        return session.exit_status();
    }
};

}

std::unique_ptr<Command> make_extract_command()
{
    return std::make_unique<ExtractCommand>();
}

}
