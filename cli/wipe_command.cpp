#include "cli/command.h"

#include "cli/command_support.h"
#include "cli/host_paths.h"

#include "engine/wipe/wipe.h"
#include "platform/files/dos_error.h"
#include "state/operation_state.h"
#include "state/settings.h"

#include <array>
#include <system_error>

namespace cli {

namespace {

constexpr std::array wipe_options {
    OptionSpec { "--delete-only", false, {}, {}, "nur löschen, nicht überschreiben" },
    OptionSpec { "--remove-empty-dirs", false, {}, {}, "danach leere Verzeichnisse unter dem aktuellen entfernen" },
    OptionSpec { "--readonly", true, "ask|all|never", {},
                 "schreibgeschützte Dateien: fragen (Vorgabe), alle oder keine vernichten" },
};

// A file still there was not wiped: a read-only one the answer "no" kept (no terminal to ask on
// counts as "no"), or one whose wipe failed. The desktop asked; here it must be said.
void report_files_left(ConsoleSession& session, const std::vector<std::string>& operands,
                       const std::vector<std::filesystem::path>& hosts)
{
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::symlink_status(hosts[i], error)))
            session.report(operands[i] + ": wurde nicht vernichtet.");
    }
}

class WipeCommand : public Command {
public:
    std::string_view name() const override { return "wipe"; }
    std::string_view synopsis() const override
    {
        return "wipe [--delete-only] [--remove-empty-dirs] [--readonly=ask|all|never] DATEI...";
    }
    std::string_view summary() const override { return "Dateien vernichten"; }
    std::string_view description() const override
    {
        return "Überschreibt jede DATEI mit Nullen, gibt ihr das Datum 1980-01-01, benennt sie um\n"
               "und löscht sie. Verzeichnisse werden nicht vernichtet.";
    }
    std::span<const OptionSpec> options() const override { return wipe_options; }
    std::size_t minimum_operands() const override { return 1; }

    int execute(const ParsedArguments& arguments, ConsoleSession& session) override
    {
        auto policy = question_policy_named(arguments.value("--readonly").value_or("ask"));
        if (!policy)
            return usage_error(session, *this, "--readonly: erwartet ask, all oder never");
        session.ui().set_question_policy(*policy);
        // Empty directories are removed below the working directory, never below a parent standing in for it.
        if (arguments.has("--remove-empty-dirs")
            && !session.require_working_directory("--remove-empty-dirs räumt nur unter dem Arbeitsverzeichnis auf."))
            return exit_failed;

        std::vector<std::string> names;
        std::vector<std::uint64_t> sizes;
        std::vector<std::filesystem::path> hosts;
        std::uint64_t total = 0;
        for (const std::string& operand : arguments.operands) {
            // A named link is deleted as itself; links among the directories on the way are followed.
            std::filesystem::path host = resolved_host_path(operand, session.working_directory(), false);
            hosts.push_back(host);
            std::error_code error;
            auto status = std::filesystem::symlink_status(host, error);
            if (std::filesystem::is_directory(status))
                return usage_error(session, *this, operand + ": ist ein Verzeichnis; es werden nur Dateien vernichtet.");
            auto dos = dos_path_of_operand(session, operand, false);
            if (!dos)
                return exit_usage;
            std::uint64_t size = 0;
            if (std::filesystem::is_regular_file(status))
                size = std::filesystem::file_size(host, error);
            names.push_back(*dos);
            sizes.push_back(error ? 0 : size);
            total += sizes.back();
        }

        // The engine takes the files in the order given.
        session.ui().set_subjects({}, [operands = arguments.operands](std::size_t i) {
            return i < operands.size() ? operands[i] : std::string();
        }, {});
        state::OperationState& state = state::operation_state();
        if (arguments.has("--delete-only"))
            state::settings().DO = 1;
        // Only a wipe asked to do so clears the working directory of empty directories.
        state.selection_mode = arguments.has("--remove-empty-dirs");
        if (state.selection_mode)
            state::settings().RD = 1;
        state.operation_code = state::operation_wipe;
        state.selection_count = names.size();
        state.selection_total = total;
        state.abort_flag = false;
        // A reason left by the checks before the operation would name the wrong cause.
        platform::clear_last_host_error();
        engine::wipe_files(names, sizes);
        if (!state.abort_flag)
            report_files_left(session, arguments.operands, hosts);
        return session.exit_status();
    }
};

}

std::unique_ptr<Command> make_wipe_command()
{
    return std::make_unique<WipeCommand>();
}

}
