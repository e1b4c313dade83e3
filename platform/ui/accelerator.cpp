/*
 * Reads accelerator tables from text, keeps them in a process-wide store by name, and turns key
 * messages into Command messages. The reader class collects one table at a time while its base
 * class walks the text; loading then files the finished tables in the store. Translation works on
 * a table the caller got from the store, and the first entry that matches the message decides the
 * outcome. Loading has to come before lookup, because an unknown name gives an empty table and no
 * error.
 */
#include "platform/ui/accelerator.h"

#include "platform/ui/menu.h"
#include "platform/ui/internal/resource_text_reader.h"
#include "platform/ui/window_system.h"

#include <cctype>
#include <map>
#include <optional>

namespace platform::ui {

namespace {

std::map<std::string, AcceleratorTable>& tables()
{
    static std::map<std::string, AcceleratorTable> store;
    return store;
}

// Tries a single letter or digit first, then F1 to F12, then the named keys. The order lets "F"
// alone mean the letter, while "F5" gives key::f1 + 4 and "F13" falls through to the map, which
// does not have it.
std::optional<int> virtual_key_named(const std::string& name)
{
    static const std::map<std::string, int> names = {
        {"ENTER", key::enter},   {"ESCAPE", key::escape},     {"TAB", key::tab},       {"BACK", key::back},
        {"SPACE", key::space},   {"INSERT", key::insert},     {"DELETE", key::del},    {"HOME", key::home},
        {"END", key::end},       {"PAGEUP", key::page_up},    {"PAGEDOWN", key::page_down},
        {"LEFT", key::left},     {"UP", key::up},             {"RIGHT", key::right},   {"DOWN", key::down},
    };
    std::string upper = resource_name_key(name);
    // The cast matters because isalnum is undefined for negative values, which a plain char above
    // 127 can have.
    if (upper.size() == 1 && std::isalnum(static_cast<unsigned char>(upper[0])))
        return upper[0];
    if (upper.size() >= 2 && upper[0] == 'F') {
        if (auto number = whole_number(std::string_view(upper).substr(1)); number && *number >= 1 && *number <= 12)
            return key::f1 + *number - 1;
    }
    auto found = names.find(upper);
    if (found == names.end())
        return std::nullopt;
    return found->second;
}

class AcceleratorReader : public ResourceTextReader {
public:
    AcceleratorReader() : ResourceTextReader("accelerators", "accelerators") {}

    AcceleratorParse parse(std::string_view utf8_text)
    {
        m_parse.errors = read(utf8_text);
        // The result is moved out, so one reader serves one text.
        return std::move(m_parse);
    }

private:
    std::optional<std::string> open_block(const std::vector<TextWord>& words) override
    {
        // The first word is the keyword itself, so two words mean exactly one name.
        if (words.size() != 2 || words[1].quoted) {
            fail("accelerators needs one name");
            return std::nullopt;
        }
        // Assigning a fresh table also drops entries left from a block that never reached its end.
        m_table = AcceleratorTable{words[1].text, {}};
        return m_table.name;
    }

    bool read_end() override
    {
        m_parse.tables.push_back(std::move(m_table));
        return true;
    }

    bool read_line(const std::string& keyword, const std::vector<TextWord>& words) override
    {
        if (keyword != "key")
            return false;
        // A faulty key line still counts as handled, since add_key has already reported what is
        // wrong with it.
        add_key(words);
        return true;
    }

    void add_key(const std::vector<TextWord>& words)
    {
        // In "key F1 900 shift" the command is word 2 and the modifiers start at word 3. The
        // command must lie between 1 and 0xFFFF.
        auto command = words.size() >= 3 ? whole_number(words[2]) : std::nullopt;
        if (!command || *command <= 0 || *command > 0xFFFF)
            return fail("key needs: key command [shift] [control] [alt]");
        Accelerator entry;
        entry.command = *command;
        const TextWord& key_word = words[1];
        if (key_word.quoted) {
            std::string error;
            auto character = ansi_word(key_word, error);
            if (!character || character->size() != 1)
                return fail("a quoted key is one character");
            entry.virtual_key = false;
            // Going through unsigned char keeps characters above 127 positive: byte 0xE9 is stored
            // as 233, not as a negative number that would never equal the message's value.
            entry.key = static_cast<unsigned char>((*character)[0]);
        } else if (auto virtual_key = virtual_key_named(key_word.text)) {
            entry.key = *virtual_key;
        } else {
            return fail("unknown key \"" + key_word.text + "\"");
        }
        for (std::size_t i = 3; i < words.size(); ++i) {
            const std::string& word = words[i].text;
            if (word == "shift" && !words[i].quoted)
                entry.shift = true;
            else if (word == "control" && !words[i].quoted)
                entry.control = true;
            else if (word == "alt" && !words[i].quoted)
                entry.alt = true;
            else
                return fail("unknown modifier \"" + word + "\"");
        }
        // A character entry is matched without looking at shift or control, so accepting them here
        // would promise a condition that is not checked.
        if (!entry.virtual_key && (entry.shift || entry.control))
            return fail("a quoted key takes only alt");
        m_table.entries.push_back(entry);
    }

    AcceleratorParse m_parse;
    AcceleratorTable m_table;   // the table being read
};

bool held(int virtual_key)
{
    return get_key_state(virtual_key) < 0;
}

// Alt is taken from the kind of message, the System variants, while shift and control are asked
// from the key state. All three must agree exactly for a virtual key: an entry for plain F1 does
// not match while shift is held.
bool matches(const Accelerator& entry, const Message& message)
{
    bool key_down = message.id == MessageId::KeyDown || message.id == MessageId::SystemKeyDown;
    bool character = message.id == MessageId::Char || message.id == MessageId::SystemChar;
    bool alt = message.id == MessageId::SystemKeyDown || message.id == MessageId::SystemChar;
    if (entry.virtual_key) {
        return key_down && static_cast<int>(message.word_parameter) == entry.key && entry.alt == alt
            && entry.shift == held(key::shift) && entry.control == held(key::control);
    }
    return character && static_cast<int>(message.word_parameter) == entry.key && entry.alt == alt;
}

}

AcceleratorParse parse_accelerator_tables(std::string_view utf8_text)
{
    AcceleratorReader reader;
    return reader.parse(utf8_text);
}

std::vector<std::string> load_accelerator_resources(const std::vector<std::string_view>& texts)
{
    std::vector<std::string> errors;
    for (std::string_view text : texts) {
        // A text with errors still contributes the tables it completed.
        AcceleratorParse parse = parse_accelerator_tables(text);
        for (auto& error : parse.errors)
            errors.push_back(std::move(error));
        for (auto& table : parse.tables) {
            // The key is worked out before the move, which takes the name away with the table. A
            // table of the same name from a later text replaces the earlier one.
            std::string key = resource_name_key(table.name);
            tables()[key] = std::move(table);
        }
    }
    return errors;
}

AcceleratorTable load_accelerators(std::string_view name)
{
    auto found = tables().find(resource_name_key(name));
    return found == tables().end() ? AcceleratorTable{} : found->second;
}

bool translate_accelerator(WindowHandle window, const AcceleratorTable& table, const Message& message)
{
    if (!is_window(window) || top_level_window(message.window) != top_level_window(window))
        return false;
    for (const Accelerator& entry : table.entries) {
        if (!matches(entry, message))
            continue;
        int state = get_menu_state(get_menu(window), entry.command, menu_flag::by_command);
        // -1 has every bit set and would look grayed, so it is ruled out first; a command with
        // that state is still sent. A grayed or disabled item ends the search, and later entries
        // for the same key are not tried.
        if (state != -1 && (state & (menu_flag::grayed | menu_flag::disabled)))
            return false;
        send_message(window, MessageId::Command, static_cast<WordParam>(entry.command),
                     make_long(0, static_cast<std::uint16_t>(accelerator_command)));
        return true;
    }
    return false;
}

}
