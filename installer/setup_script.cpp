/*
 * Compiles script bytes into the compact text that the lookups walk, dropping comments, line ends
 * and blanks outside quotes. take is a state machine over single bytes whose mode and quoting
 * outlast a call of add, so a file may arrive in blocks of any size. finish comes last and moves
 * the text out.
 */
#include "installer/setup_script.h"

namespace installer {

namespace {

constexpr char line_feed = 10;
constexpr char carriage_return = 13;

bool ends_a_comment(char byte)
{
    return byte == line_feed || byte == carriage_return || byte == 0 || byte == end_of_text;
}

bool is_line_space(char byte)
{
    return byte == ' ' || byte == '\t' || byte == carriage_return || byte == line_feed;
}

}

bool ScriptCompiler::add(std::string_view block)
{
    // Counted even when refused, so finish fails afterwards too.
    m_length += block.size();
    if (m_length > max_script_size)
        return false;
    for (char byte : block)
        take(byte);
    return true;
}

void ScriptCompiler::take(char byte)
{
    auto& out = m_script.m_text;
    switch (m_mode) {
    case Mode::Comment:
        // The byte that ends the comment goes on to the switch below, where a line feed still ends
        // the line.
        if (!ends_a_comment(byte))
            return;
        m_mode = Mode::Line;
        break;
    case Mode::AfterLineEnd:
        if (is_line_space(byte))
            return;
        // A comment line ends no entry; the next real line end does.
        if (byte != ';') {
            // Written only when the next line's first byte arrives, so blank lines add nothing:
            // "a=1", an empty line and "[B]" become `a=1 0 0 [B]`.
            out.push_back(0);
            if (byte == '[')
                out.push_back(0);
        }
        m_in_quotes = false;
        m_mode = Mode::Line;
        break;
    case Mode::Line:
        break;
    }

    switch (byte) {
    case carriage_return:
        return;
    case ' ':
    case '\t':
        // Blanks go even inside names: "[My Part]" is stored as "[MyPart]".
        if (m_in_quotes)
            out.push_back(byte);
        return;
    case '"':
        out.push_back(byte);
        m_in_quotes = !m_in_quotes;
        return;
    case ';':
        m_mode = Mode::Comment;
        return;
    case line_feed:
        m_mode = Mode::AfterLineEnd;
        return;
    default:
        out.push_back(byte);
    }
}

std::optional<SetupScript> ScriptCompiler::finish()
{
    if (m_length > max_script_size)
        return std::nullopt;
    auto& out = m_script.m_text;
    if (m_mode == Mode::AfterLineEnd)
        out.push_back(0);
    // Two zeros in a row let next_entry end the last section, with or without a final line feed.
    out.push_back(0);
    out.push_back(0);
    out.push_back(end_of_text);
    return std::move(m_script);
}

std::optional<SetupScript> compile_script(std::string_view file_bytes)
{
    ScriptCompiler compiler;
    if (!compiler.add(file_bytes))
        return std::nullopt;
    return compiler.finish();
}

}
