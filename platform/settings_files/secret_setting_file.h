#pragma once

#include "platform/memory/secret_text.h"

#include <optional>
#include <string_view>

// A secret setting (the protection key of the stored default password) in a
// file of its own in the Windows directory, readable only by the owner. The
// file holds the text and a line break.
namespace platform {

// nullopt when the file is missing, no regular file, or cannot be read.
std::optional<SecretText> read_secret_setting(std::string_view file);
// Creates the file exclusively, owner-only, complete or not at all. When it
// exists already its text is read instead, so a secret once made is never
// replaced. nullopt when neither works.
std::optional<SecretText> create_secret_setting(std::string_view file, const SecretText& text);

}
