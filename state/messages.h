#pragma once

#include "state/message_number.h"

#include <optional>
#include <string>
#include <string_view>

// Numbered messages, notices and the two confirmation dialogs. Every failure
// is reported by its number (state/message_number.h); the text comes from the
// string table, but no_memory, memory_lock_failed and string_not_loaded are
// built in, so that they can be shown when resources fail.
namespace state {

// Results of the question dialog.
enum class QuestionAnswer { Yes = 0, No = 1, All = 2 };

// What shows the texts: the message dialogs on the desktop, the terminal in
// the console program, a recorder in tests. Texts are in the Windows (ANSI)
// character set.
class MessageDialogs {
public:
    virtual ~MessageDialogs() = default;
    // The information dialog; returns when the user has closed it.
    virtual void show_information(const std::string& text) = 0;
    // The warning dialog: true for "&Ja", false for "&Nein".
    virtual bool ask_warning(const std::string& text) = 0;
    // The question dialog: "&ja", "&nein", "&alle".
    virtual QuestionAnswer ask_question(const std::string& text) = 0;
};

// Not owned; nullptr shows nothing and answers every question with no.
void set_message_dialogs(MessageDialogs* dialogs);
MessageDialogs* message_dialogs();

// The shared text buffer that the dialogs show (at most 255 characters).
std::string& message_text();
void set_message_text(std::string text);

// A string of the main program's string table.
std::optional<std::string> load_string(int id);
// The text of a message number, or nullopt when the number has none.
std::optional<std::string> message_for_number(int number);

// Shows the message and returns 1, or returns 0 at once for a number without a
// text (0 included). A string that cannot be loaded shows string_not_loaded.
// A text that names a file ("%s") gets the file's name (Windows character
// set) there; without one the placeholder is left out.
int show_message(int number, std::string_view file_name = {});
// The number of the message show_message showed last (0 after a notice).
int last_message_number();
// Loads the string into message_text and shows it; string_not_loaded when it cannot be loaded.
void show_notice(int string_id);
// Ask with the text in message_text.
bool ask_warning();
QuestionAnswer ask_question();

}
