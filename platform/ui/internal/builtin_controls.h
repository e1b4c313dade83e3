#pragma once

// Inside platform/ui only: the procedures and widgets of the built-in
// control classes.

#include "platform/ui/internal/window_internals.h"

class QPainter;
class QRect;

namespace platform::ui {

MessageResult static_procedure(WindowHandle window, MessageId id, WordParam word, LongParam long_parameter);
QWidget* make_static_widget(WindowRecord& record, QWidget* parent);

MessageResult button_procedure(WindowHandle window, MessageId id, WordParam word, LongParam long_parameter);
QWidget* make_button_widget(WindowRecord& record, QWidget* parent);

MessageResult edit_procedure(WindowHandle window, MessageId id, WordParam word, LongParam long_parameter);
QWidget* make_edit_widget(WindowRecord& record, QWidget* parent);

MessageResult list_box_procedure(WindowHandle window, MessageId id, WordParam word, LongParam long_parameter);
QWidget* make_list_box_widget(WindowRecord& record, QWidget* parent);
// Adds a directory listing to the list box (its message `directory`); in directory_list.cpp.
MessageResult fill_directory_listing(WindowHandle list, std::uint16_t attributes, std::string_view ansi_pattern);

MessageResult shade_procedure(WindowHandle window, MessageId id, WordParam word, LongParam long_parameter);
QWidget* make_shade_widget(WindowRecord& record, QWidget* parent);

MessageResult dialog_class_procedure(WindowHandle window, MessageId id, WordParam word, LongParam long_parameter);
QWidget* make_dialog_widget(WindowRecord& record, QWidget* parent);

// What a control asks of the dialog manager (the old platform's dialog codes).
bool control_is_push_button(WindowHandle window);
bool control_is_default_push_button(WindowHandle window);
bool control_is_radio_button(WindowHandle window);
bool control_wants_characters(WindowHandle window);
bool control_takes_focus(WindowHandle window);
// What a window of a button class is to the user.
enum class ButtonKind { Push, CheckBox, RadioButton, GroupBox, Picture };
ButtonKind button_kind(WindowHandle window);
// The words a push button shows (its text, or the standard word of its id).
std::string shown_button_text(WindowHandle window);
// Clicks a button as the user would (check boxes change, the parent hears of it).
void click_button(WindowHandle window);
void set_push_button_default(WindowHandle window, bool is_default);

// Drawing shared by the controls of our own look.
void draw_bevel(QPainter& painter, const QRect& rectangle, bool raised, int width = 1);
void draw_mnemonic_text(QPainter& painter, const QRect& rectangle, int alignment, const std::string& ansi_text,
                        bool show_prefix, bool enabled);
void draw_layer(QPainter& painter, const WindowRecord& record);
// The character after the single "&" of a text, in upper case; 0 when none.
char mnemonic_of(const std::string& ansi_text);

}
