/*
 * Picks the cipher for one member and passes it the session password and the operation's shared
 * progress counters. The caller must have set the context's file_size for this member beforehand.
 */
#include "engine/archive/internal/member_cipher.h"

#include "engine/archive/des_file.h"
#include "engine/context/engine_context.h"
#include "engine/archive/zuvore_file.h"
#include "state/operation_state.h"

namespace engine {

int run_member_cipher(bool use_des, bool encrypt, platform::File& source, platform::File& destination,
                      PadCheck* pad_check)
{
    OperationContext& context = operation_context();
    // A view, not a copy: the session password must stay unchanged until the cipher returns.
    std::string_view password = state::operation_state().session_password.text();
    if (use_des)
        return des_file(source, destination, password, encrypt, context.remaining_bytes, context.done_bytes,
                        context.file_size, pad_check);
    // This branch leaves pad_check untouched; there are no pad bytes to judge when encrypting.
    if (encrypt)
        return srotor_encrypt(source, destination, password, context.remaining_bytes, context.done_bytes,
                              context.file_size);
    return srotor_decrypt(source, destination, password, context.remaining_bytes, context.done_bytes,
                          context.file_size, pad_check);
}

}
