/*
 * Runs one member's data through DES or srotor, giving either cipher the session password and the
 * operation's shared byte counters.
 */
#include "engine/member_cipher.h"

#include "engine/des_file.h"
#include "engine/engine_context.h"
#include "engine/zuvore_file.h"
#include "shell/operation_state.h"

namespace engine {

// Callers take any result other than 0 as a stop. DES gets the direction as an argument, while
// srotor has a function for each direction.
int run_member_cipher(bool use_des, bool encrypt, platform::File& source, platform::File& destination)
{
    OperationContext& context = operation_context();
    const std::string& password = shell::operation_state().session_password.text();
    if (use_des)
        return des_file(source, destination, password, encrypt, context.remaining_bytes, context.done_bytes,
                        context.file_size);
    if (encrypt)
        return srotor_encrypt(source, destination, password, context.remaining_bytes, context.done_bytes,
                              context.file_size);
    return srotor_decrypt(source, destination, password, context.remaining_bytes, context.done_bytes,
                          context.file_size);
}

}
