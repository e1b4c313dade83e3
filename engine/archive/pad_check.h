#pragma once

namespace engine {

// What the pad bytes of a decrypted member say about the password: the
// format has no password check, but the pad bytes of the last block can only
// take the values that encryption gives them.
enum class PadCheck {
    NotChecked,   // no pad bytes, or the stored form does not show where they are
    Matches,
    Differs,      // a wrong password, or data damaged before its CRC was taken
};

}
