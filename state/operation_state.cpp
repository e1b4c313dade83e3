/*
 * Holds the single OperationState of the process, created on first use, and puts it back to its
 * starting values.
 */
#include "state/operation_state.h"

namespace state {

OperationState& operation_state()
{
    static OperationState state;
    return state;
}

void reset_operation_state()
{
    // Resets field by field, so a field added to the struct needs a line here too.
    OperationState& state = operation_state();
    state.operation_code = operation_none;
    state.selection_count = 0;
    state.selection_total = 0;
    state.selection_mode = false;
    state.input_is_archive = false;
    state.cipher_des = false;
    state.cipher_srotor = false;
    state.use_des = false;
    state.append_mode = false;
    state.ask_overwrite = false;
    // The one flag that starts as true.
    state.password_check = true;
    state.extract_past_damaged_members = false;
    state.start_directory.clear();
    state.input_path.clear();
    state.output_name.clear();
    state.info_path.clear();
    state.session_password.clear();
    state.abort_flag = false;
    state.member_list = nullptr;
}

}
