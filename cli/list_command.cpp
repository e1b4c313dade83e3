/*
 * Implements the listing of an archive: the operand becomes a DOS path, the engine runs the
 * operation, and each line it delivers comes back through a callback in the shared operation state
 * and is written by the session. The callback has to be set before the operation starts and
 * removed after it. The session supplies the exit status.
 */
#include "cli/command.h"

#include "cli/command_support.h"

#include "engine/archive/archive_operation.h"
#include "state/operation_state.h"

namespace cli {

namespace {

class ListCommand : public Command {
public:
    std::string_view name() const override { return "list"; }
    std::string_view synopsis() const override { return "list ARCHIV"; }
    std::string_view summary() const override { return "die Mitglieder eines Archivs zeigen"; }
    std::string_view description() const override
    {
        return "Zeigt je Mitglied eine Zeile in der Reihenfolge des Archivs: den auf 35 Zeichen\n"
               "gekürzten Namen, die Größe, die CRC, die Chiffre, einen Tabulator und den vollen\n"
               "Namen. Ein Passwort wird nicht gebraucht.";
    }
    std::span<const OptionSpec> options() const override { return {}; }
    std::size_t minimum_operands() const override { return 1; }

    int execute(const ParsedArguments& arguments, ConsoleSession& session) override
    {
        // run_console has already refused fewer operands than minimum_operands(), so this catches
        // surplus ones.
        if (arguments.operands.size() != 1)
            return usage_error(session, *this, "list nimmt genau ein Archiv.");
        auto archive = dos_path_of_operand(session, arguments.operands.front());
        if (!archive)
            return exit_usage;
        session.ui().set_subjects(arguments.operands.front(), {}, {});
        state::OperationState& state = state::operation_state();
        // After a failed write the rest of the listing is passed over; the failure is reported.
        state.member_list = [&session](const std::string& line) {
            session.write_output(listing_line_in_utf8(line) + "\n");
        };
        state.abort_flag = false;
        engine::archive_operation('L', *archive, {}, {});
        // The callback holds a reference to the session, which run_console destroys once execute
        // has returned; left in the shared state it would dangle.
        state.member_list = nullptr;
        return session.exit_status();
    }
};

}

std::unique_ptr<Command> make_list_command()
{
    return std::make_unique<ListCommand>();
}

}
