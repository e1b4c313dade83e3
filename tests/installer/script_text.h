/*
 * Helpers for the script tests: one compiles text into a script, the other makes bytes readable in
 * failure messages.
 */
#pragma once

#include "installer/setup_script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

// Compiled text with its zero bytes and control bytes shown, for failure messages.
inline std::string visible_bytes(std::string_view bytes)
{
    std::string shown;
    for (unsigned char c : bytes) {
        // The backslash is escaped too, so shown escapes cannot be confused with literal text.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            shown += escape;
        }
    }
    return shown;
}

// A failed compile is recorded as a test failure, and an empty script returned so the caller can
// go on.
inline installer::SetupScript compiled(std::string_view file_bytes)
{
    auto script = installer::compile_script(file_bytes);
    EXPECT_TRUE(script.has_value()) << visible_bytes(file_bytes);
    return script ? std::move(*script) : *installer::compile_script("");
}
