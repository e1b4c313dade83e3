#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// The setup script "vorlex20.inf" in the compiled form in which the installer
// keeps it: one pass over the file turns it into a block of zero-terminated
// entries. Bytes are Windows (ANSI) text and are used as they are.
namespace installer {

// The file's length is held in 16 bits; a longer file is refused.
constexpr std::size_t max_script_size = 65535;
// Fields and values, and the dialog texts looked up as "section.key", are
// read into buffers of 128 bytes.
constexpr std::size_t max_field_length = 127;

constexpr char end_of_text = 0x1A;

// `script_text`: entries each ended by a zero byte; one extra zero before
// every section header that starts a line after the first, so that a section
// ends in an empty entry; the end mark 0, 0, 0x1A.
class SetupScript {
public:
    std::string_view script_text() const { return { m_text.data(), m_text.size() }; }
    // The first entry of the text (a header or not), or its end mark.
    const char* start() const { return m_text.data(); }

private:
    friend class ScriptCompiler;
    // A vector keeps its bytes in place when the script is moved, so entries stay valid.
    std::vector<char> m_text;
};

// Compiles a script as its file is read, block by block: quotes, comments,
// blanks and line ends are handled in the same pass, also across blocks.
class ScriptCompiler {
public:
    // False once more than max_script_size bytes have been added.
    bool add(std::string_view block);
    // The compiled script; none when the file was too long.
    std::optional<SetupScript> finish();

private:
    enum class Mode { Line, Comment, AfterLineEnd };
    void take(char byte);

    SetupScript m_script;
    std::size_t m_length = 0;
    Mode m_mode = Mode::Line;
    bool m_in_quotes = false;
};

// The whole file at once.
std::optional<SetupScript> compile_script(std::string_view file_bytes);

}
