/*
 * Turns the operands of `add` into member names and sizes, settles whether the archive is extended
 * or replaced, and starts the engine. Every operand is checked first and all problems are told
 * together; then the writer lock is taken, the existing archive is probed, the output drive is
 * prepared and the password is read. What the engine needs travels partly as arguments and partly
 * through the shared operation state, so those fields must be filled before the engine call. The
 * abort flag tells afterwards whether the run ended early.
 */
#include "cli/command.h"

#include "cli/command_support.h"
#include "cli/file_walk.h"
#include "cli/host_paths.h"
#include "cli/output_drive.h"
#include "cli/password_input.h"

#include "engine/archive/archive_operation.h"
#include "engine/archive/archive_probe.h"
#include "engine/archive/member_header.h"
#include "platform/files/dos_error.h"
#include "platform/files/writer_lock.h"
#include "platform/text_and_time/charset.h"
#include "state/messages.h"
#include "state/operation_state.h"

#include <algorithm>
#include <array>
#include <set>
#include <system_error>

namespace cli {

namespace {

namespace fs = std::filesystem;

// None of these takes a value, so has() is enough to query them and a form such as "--des=x" is
// refused by the parser.
constexpr std::array add_options {
    OptionSpec { "--des", false, {}, {}, "mit DES verschlüsseln (Vorgabe)" },
    OptionSpec { "--zuvore", false, {}, {}, "mit der Stromchiffre Z-Uvore verschlüsseln" },
    OptionSpec { "-r", false, {}, {}, "Verzeichnisse mit allen Dateien darunter aufnehmen" },
    OptionSpec { "--force", false, {}, {}, "eine Datei, die kein Archiv ist, durch ein neues Archiv ersetzen" },
};

// The files chosen so far, filled over all operands. `names` and `sizes` run in parallel: index i
// in both means the same file, and `total` is the sum of `sizes`. `taken` holds the names already
// seen, so that a file reached by two operands is stored once.
struct Selection {
    std::vector<std::string> names;
    std::vector<std::uint64_t> sizes;
    std::uint64_t total = 0;
    std::set<std::string> taken;
};

class AddCommand : public Command {
public:
    std::string_view name() const override { return "add"; }
    std::string_view synopsis() const override { return "add [--des | --zuvore] [-r] [--force] ARCHIV DATEI..."; }
    std::string_view summary() const override { return "Dateien verschlüsselt in ein Archiv aufnehmen"; }
    std::string_view description() const override
    {
        return "Verschlüsselt jede DATEI einzeln in ARCHIV; Mitglieder gleichen Namens werden ersetzt.\n"
               "Das Passwort wird am Terminal zweimal erfragt oder aus der ersten Zeile der\n"
               "Standardeingabe gelesen.";
    }
    std::span<const OptionSpec> options() const override { return add_options; }
    // The archive and at least one file.
    std::size_t minimum_operands() const override { return 2; }

    int execute(const ParsedArguments& arguments, ConsoleSession& session) override
    {
        if (arguments.has("--des") && arguments.has("--zuvore"))
            return usage_error(session, *this, "Nur eines von --des und --zuvore.");
        // Member names are paths below the working directory, and the engine reads the files from there.
        if (!session.require_working_directory("add nimmt nur Dateien unter dem Arbeitsverzeichnis auf."))
            return exit_failed;
        const std::string& archive_operand = arguments.operands.front();
        fs::path archive_host = resolved_host_path(archive_operand, session.working_directory());
        // A path without a DOS form has already been reported by the helper, so only the exit
        // status is left to return.
        auto archive = dos_path_of_operand(session, archive_operand);
        if (!archive)
            return exit_usage;
        // The member is what is read; everything written goes into the archive.
        session.ui().set_subjects(
            archive_operand, [](std::size_t) { return platform::oem_to_utf8(engine::current_header().member_name); },
            { state::message::create_failed, state::message::write_failed, state::message::invalid_header,
              state::message::unknown_archive_format, state::message::end_marker_missing,
              state::message::data_after_end_marker, state::message::archive_in_use });

        // Every unusable name is told, not only the first, before anything is changed.
        Selection selection;
        std::vector<std::string> problems;
        // Starts at 1 because operand 0 is the archive: of "add a b c", only b and c are selected.
        for (std::size_t i = 1; i < arguments.operands.size(); ++i)
            select_operand(arguments.operands[i], arguments.has("-r"), archive_host, session, selection, problems);
        if (!problems.empty())
            return usage_error(session, *this, problems);

        // Taken before the archive is looked at, so that no other writer changes it between that look and the add.
        auto lock = platform::lock_for_writing(*archive);
        // The lock object stays in scope until execute returns, and so spans the probe, the
        // password question and the engine's run.
        if (!lock) {
            state::show_message(lock.error() == platform::DosError::SharingViolation ? state::message::archive_in_use
                                                                                     : state::message::create_failed);
            return exit_failed;
        }
        state::OperationState& state = state::operation_state();
        std::error_code error;
        // symlink_status does not follow a link, so a link that leads nowhere still counts as
        // existing and goes through the checks below instead of passing for a new archive.
        if (fs::exists(fs::symlink_status(archive_host, error))) {
            if (fs::is_directory(archive_host, error))
                return usage_error(session, *this, archive_operand + ": ist ein Verzeichnis.");
            if (engine::probe_archive(*archive) != 0) {
                state::show_message(state::message::open_failed);
                return exit_failed;
            }
            // The end marker alone is an archive without members, as an add of empty files leaves it.
            bool is_archive = state.input_is_archive || engine::is_empty_archive(*archive);
            if (!is_archive && !arguments.has("--force"))
                return usage_error(session, *this,
                                   archive_operand + ": ist keine chiffrierte Datei. Mit --force wird sie ersetzt.");
            // A foreign file gets here only with --force; is_archive is then false, so append mode
            // is off and its old content is not kept.
            state.append_mode = is_archive;
        }

        // Keeps the trailing backslash: "C:\data\x" gives "C:\data\". Without a backslash rfind
        // returns npos, npos + 1 wraps to 0 and the directory is empty.
        std::string output_directory = archive->substr(0, archive->rfind('\\') + 1);
        if (!prepare_output_drive(session, output_directory, selection.total))
            return exit_failed;
        // Asked only after the checks that can refuse the command, so that no password is typed
        // for an add that cannot start.
        if (read_session_password(session.terminal(), true) != 0)
            return exit_failed;

        state.operation_code = state::operation_encrypt;
        // DES holds when neither option is given; --des matters only for the conflict check at the
        // top.
        state.use_des = !arguments.has("--zuvore");
        state.selection_count = selection.names.size();
        state.selection_total = selection.total;
        state.start_directory = session.working_directory_dos();
        state.output_name = *archive;
        // Must be cleared before the engine starts, because the test after the call takes a set
        // flag as the end of this run.
        state.abort_flag = false;
        // A reason left by the checks before the operation would name the wrong cause.
        platform::clear_last_host_error();
        engine::archive_operation('A', *archive, selection.names, selection.sizes);
        // Emptied as soon as the engine returns, after an aborted run as well.
        state.session_password.clear();
        // Skipped after an abort, since the notes speak of old members as already removed.
        if (!state.abort_flag)
            report_empty_files(session, selection, state.append_mode);
        return session.exit_status();
    }

private:
    // The archive format stores no empty file, and an empty file still replaces an old member of its name.
    static void report_empty_files(ConsoleSession& session, const Selection& selection, bool appended)
    {
        for (std::size_t i = 0; i < selection.names.size(); ++i) {
            if (selection.sizes[i] != 0)
                continue;
            // Member names are kept in the DOS character set and need converting for the terminal.
            std::string name = platform::oem_to_utf8(selection.names[i]);
            session.note(appended ? name + ": ist leer und wird nicht gespeichert; ein gleichnamiges Mitglied wurde, "
                                           "falls vorhanden, aus dem Archiv entfernt."
                                  : name + ": ist leer und wird nicht gespeichert.");
        }
    }

    // Adds one operand's files; the reason for each one refused goes into `problems`.
    static void select_operand(const std::string& operand, bool recursive, const fs::path& archive_host,
                               ConsoleSession& session, Selection& selection, std::vector<std::string>& problems)
    {
        // A link named here is followed: the engine reads the file it leads to.
        fs::path host = resolved_host_path(operand, session.working_directory());
        // Passing an error code keeps the file system calls from throwing, so one bad operand
        // becomes a line in `problems` and the others are still checked.
        std::error_code error;
        fs::file_status status = fs::status(host, error);
        if (!fs::exists(status))
            return problems.push_back(operand + ": Datei nicht gefunden.");
        if (fs::is_directory(status)) {
            if (!recursive)
                return problems.push_back(operand + ": ist ein Verzeichnis (Unterverzeichnisse mit -r).");
            DirectoryWalk walk = files_below(host);
            for (const fs::path& unreadable : walk.unreadable)
                problems.push_back(unreadable.string() + ": Verzeichnis nicht lesbar.");
            // Passed over, each said once: the add goes on and ends with exit status 1.
            for (const SkippedEntry& entry : walk.skipped)
                session.report(entry.path.string()
                               + (entry.reason == SkipReason::SymbolicLink
                                      ? ": ist eine symbolische Verknüpfung und wird übersprungen."
                                      : ": ist keine gewöhnliche Datei und wird übersprungen."));
            for (const fs::path& file : walk.files) {
                // An archive lying inside the directory is passed over silently, while naming it
                // directly is an error further down. equivalent compares the files themselves, not
                // their spelling, so another path to the archive is recognised too. If the archive
                // does not exist yet, the call fails, yields false and the file is taken.
                if (fs::equivalent(file, archive_host, error))
                    continue;
                if (auto problem = select_file(file, file.string(), session, selection))
                    problems.push_back(*problem);
            }
            return;
        }
        if (!fs::is_regular_file(status))
            return problems.push_back(operand + ": ist keine gewöhnliche Datei.");
        if (fs::equivalent(host, archive_host, error))
            return problems.push_back(operand + ": Das Archiv kann sich nicht selbst aufnehmen.");
        if (auto problem = select_file(host, operand, session, selection))
            problems.push_back(*problem);
    }

    // Returns the refusal text, or nullopt when the file was added or its member name was already
    // taken. `host` is the path that is read, `shown` the spelling used in messages.
    static std::optional<std::string> select_file(const fs::path& host, const std::string& shown,
                                                  ConsoleSession& session, Selection& selection)
    {
        MemberName member = member_name_for(host, session.working_directory());
        switch (member.problem) {
        case MemberNameProblem::OutsideWorkingDirectory:
            // The two paths differ when a link was followed; the message then names the place it
            // led to, which the operand alone does not show.
            if (host != absolute_host_path(shown, session.working_directory()))
                return shown + ": führt zu " + host.string() + ", das nicht unter dem aktuellen Verzeichnis liegt.";
            return shown + ": liegt nicht unter dem aktuellen Verzeichnis.";
        case MemberNameProblem::NoDosForm:
            return shown + ": Der Name hat Zeichen ohne DOS-Form.";
        case MemberNameProblem::TooLong:
            return shown + ": Der Name ist länger als 230 Zeichen.";
        case MemberNameProblem::None:
            break;
        }
        // The cast matters where char is signed: the byte 0x84 would be -124 there, and so a
        // letter above 127 would count as a control character.
        if (std::any_of(member.name.begin(), member.name.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }))
            return shown + ": Der Name enthält Steuerzeichen.";
        // A repeated name is no error: for "x ./x" the second insert fails and the first entry
        // stands.
        if (!selection.taken.insert(member.name).second)
            return std::nullopt;
        std::error_code error;
        // On failure file_size returns the largest possible value, so the error has to be checked
        // before the size enters the total.
        std::uint64_t size = fs::file_size(host, error);
        if (error)
            return shown + ": Größe nicht lesbar.";
        // Both lists grow only here, after the last check that can refuse, which keeps their
        // indexes in step.
        selection.names.push_back(member.name);
        selection.sizes.push_back(size);
        selection.total += size;
        return std::nullopt;
    }
};

}

std::unique_ptr<Command> make_add_command()
{
    return std::make_unique<AddCommand>();
}

}
