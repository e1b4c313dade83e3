/*
 * Turns message numbers and string ids into text, puts it into one shared buffer and hands that
 * buffer to the registered dialogs. show_message and show_notice fill the buffer themselves, while
 * ask_warning and ask_question show what is already there, so the text has to be set before
 * asking. The last message number is kept beside the buffer and tells a numbered message from a
 * notice.
 */
#include "state/messages.h"

#include "resources/vorlex20/resources.h"

namespace state {

namespace {

MessageDialogs* g_dialogs = nullptr;

constexpr std::size_t message_text_limit = 255;

bool has_table_text(int number)
{
    // The numbered messages run without a gap up to the last, except 27 and 29, which are not used.
    const bool numbered = number >= message::password_missing && number <= message::default_password_not_stored;
    return (numbered && number != 27 && number != 29)
        || (number >= message::no_memory && number <= message::string_not_loaded);
}

std::optional<std::string> built_in_text(int number)
{
    switch (number) {
    case message::no_memory:
        return "Fehler beim Allocieren von Speicher !";
    case message::memory_lock_failed:
        return "Fehler beim Sperren eines SpeicherSegments !";
    case message::string_not_loaded:
        return "Fehler beim Laden einer StringRessource !";
    default:
        return std::nullopt;
    }
}

// Puts the file name in place of "%s"; without a name the placeholder goes with the blank before it.
std::string with_file_name(std::string text, std::string_view file_name)
{
    std::size_t at = text.find("%s");
    if (at == std::string::npos)
        return text;
    if (!file_name.empty())
        return text.replace(at, 2, file_name);
    // Takes out three characters, the blank and "%s": "A %s B" becomes "A B", with one blank left.
    if (at > 0 && text[at - 1] == ' ')
        return text.erase(at - 1, 3);
    return text.erase(at, 2);
}

int g_last_message_number = 0;

void show_current_text()
{
    if (g_dialogs)
        g_dialogs->show_information(message_text());
}

}

void set_message_dialogs(MessageDialogs* dialogs)
{
    // Only the pointer is kept, so the object must outlive its registration.
    g_dialogs = dialogs;
}

MessageDialogs* message_dialogs()
{
    return g_dialogs;
}

std::string& message_text()
{
    static std::string text;
    return text;
}

void set_message_text(std::string text)
{
    if (text.size() > message_text_limit)
        text.resize(message_text_limit);
    message_text() = std::move(text);
}

std::optional<std::string> load_string(int id)
{
    return resources::vorlex20_strings().load(id);
}

std::optional<std::string> message_for_number(int number)
{
    // Notice ids such as 76 stop here, although load_string serves them as well.
    if (!has_table_text(number))
        return std::nullopt;
    if (auto text = built_in_text(number))
        return text;
    return load_string(number);
}

int show_message(int number, std::string_view file_name)
{
    if (!has_table_text(number))
        return 0;
    auto text = message_for_number(number);
    // The nested call goes one level deep, since string_not_loaded has a built-in text;
    // last_message_number then gives 203, not the number asked for.
    if (!text) {
        // The number has a text, but the string table could not give it.
        show_message(message::string_not_loaded);
        return 1;
    }
    set_message_text(with_file_name(std::move(*text), file_name));
    // Set before the dialog opens, so it is already valid while show_information runs.
    g_last_message_number = number;
    show_current_text();
    return 1;
}

int last_message_number()
{
    return g_last_message_number;
}

void show_notice(int string_id)
{
    auto text = load_string(string_id);
    if (!text) {
        show_message(message::string_not_loaded);
        return;
    }
    set_message_text(std::move(*text));
    g_last_message_number = 0;
    show_current_text();
}

bool ask_warning()
{
    // message_text hands out a writable reference, so a caller may have filled it past the limit
    // without set_message_text.
    if (message_text().size() > message_text_limit)
        message_text().resize(message_text_limit);
    return g_dialogs ? g_dialogs->ask_warning(message_text()) : false;
}

QuestionAnswer ask_question()
{
    if (message_text().size() > message_text_limit)
        message_text().resize(message_text_limit);
    return g_dialogs ? g_dialogs->ask_question(message_text()) : QuestionAnswer::No;
}

}
