/*
 * Runs a single-line text field as a window procedure on top of a QLineEdit, which holds the text,
 * cursor and selection while EditState holds the length limit. Keys that type are kept from the
 * widget and enter as Char messages through type_character; text from an input method is turned
 * into Char messages too. Pasted text reaches the widget first and is corrected afterwards in the
 * textEdited handler. Both ways share converted_character and the limit, so a new rule for
 * characters belongs there. Other keys and the mouse are handed back to the widget.
 */
#include "platform/ui/internal/builtin_controls.h"
#include "platform/ui/internal/colours.h"
#include "platform/ui/internal/control_widgets.h"
#include "platform/ui/controls/controls.h"
#include "platform/text_and_time/charset.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <optional>

namespace platform::ui {

namespace {

// Also the widget's own maximum length, so a limit set by message cannot exceed what the widget
// accepts.
constexpr int unlimited_length = 32767;

class EditState : public ControlState {
public:
    int limit = unlimited_length;
};

QLineEdit* line_of(const WindowRecord& record)
{
    return qobject_cast<QLineEdit*>(record.widget.data());
}

EditState& edit_state(WindowRecord& record)
{
    if (!record.control)
        record.control = std::make_unique<EditState>();
    return static_cast<EditState&>(*record.control);
}

// Keys that type a character arrive again as Char messages.
bool types_character(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    QString text = key.text();
    // Control codes such as 0x08 and 0x7F do not count as typed, so their keys go to the widget as
    // editing keys.
    return !text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F;
}

// The Windows (code page 1252) form of a character typed or pasted; nullopt when it has none.
std::optional<char> ansi_character(QChar character)
{
    std::optional<std::string> ansi = utf8_to_ansi(QString(character).toStdString());
    if (!ansi || ansi->size() != 1)
        return std::nullopt;
    return (*ansi)[0];
}

// The character as the field keeps it; nullopt when an OEM-converting field
// cannot take it, because it has no DOS (code page 850) form.
std::optional<char> converted_character(const WindowRecord& record, char character)
{
    // The case is changed before the OEM test, so the test sees the character that would be
    // stored. Upper case wins when both styles are set.
    if (record.style & edit_style::upper_case)
        character = ansi_upper_char(character);
    else if (record.style & edit_style::lower_case)
        character = ansi_lower(std::string(1, character))[0];
    if ((record.style & edit_style::oem_convert) && !utf8_to_oem(ansi_to_utf8(std::string(1, character))))
        return std::nullopt;
    return character;
}

void type_character(WindowRecord& record, char character)
{
    QLineEdit* line = line_of(record);
    if (!line || line->isReadOnly())
        return;
    std::optional<char> kept_character = converted_character(record, character);
    if (!kept_character) {
        message_beep();
        return;
    }
    // The selection will be replaced, so it does not count: with a limit of 8, a full field with 3
    // characters selected counts 5 and still takes a character.
    int kept = static_cast<int>(line->text().size()) - static_cast<int>(line->selectedText().size());
    if (kept >= edit_state(record).limit) {
        message_beep();
        notify_parent(record.handle, notification::edit_max_text);
        return;
    }
    line->insert(to_qt(std::string(1, *kept_character)));
}

// An input method (dead keys, compose, an IME) commits text straight to the
// widget; its characters go through the queue as Char messages instead, so
// that they meet the same rules as typed ones. The composition still shows.
class InputMethodCommit : public QObject {
public:
    InputMethodCommit(WindowHandle window, QObject* parent) : QObject(parent), m_window(window) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::InputMethod)
            return false;
        auto* input = static_cast<QInputMethodEvent*>(event);
        QString committed = input->commitString();
        if (committed.isEmpty())
            return false;
        // With its commit string emptied the event still goes on to the widget, which shows the
        // composition but inserts nothing itself.
        input->setCommitString(QString());
        for (QChar character : committed) {
            // The cast to unsigned keeps a character such as 0xE9 at 233; a signed char would be
            // sign-extended in the message word.
            if (std::optional<char> ansi = ansi_character(character))
                post_message(m_window, MessageId::Char, static_cast<unsigned char>(*ansi));
            else
                message_beep();
        }
        return false;
    }

private:
    WindowHandle m_window;
};

}

MessageResult edit_procedure(WindowHandle window, MessageId id, WordParam word, LongParam long_parameter)
{
    WindowRecord* record = find_window_record(window);
    if (!record)
        return 0;
    QLineEdit* line = line_of(*record);
    EditState& edit = edit_state(*record);
    switch (id) {
    case MessageId::SetText: {
        const char* text = reinterpret_cast<const char*>(long_parameter);
        record->text = text ? text : "";
        if (line) {
            // When the text differs this emits textChanged, so the parent gets edit_change for the
            // program's own texts as well.
            line->setText(to_qt(record->text));
            line->setCursorPosition(0);
        }
        return 1;
    }
    case MessageId::GetText: {
        auto* out = reinterpret_cast<std::string*>(long_parameter);
        // word is the room including a terminator, so 10 yields at most 9 bytes. Zero has to stop
        // here, because word - 1 would wrap round and copy the whole text.
        if (!out || word == 0)
            return 0;
        std::string text = line ? from_qt(line->text()) : record->text;
        *out = text.substr(0, word - 1);
        return static_cast<MessageResult>(out->size());
    }
    case MessageId::GetTextLength:
        return line ? static_cast<MessageResult>(from_qt(line->text()).size()) : 0;
    case MessageId::LeftButtonDown:
    case MessageId::LeftButtonDoubleClick:
        set_focus(window);
        hand_back_input(window, id);
        return 0;
    case MessageId::MouseMove:
    case MessageId::LeftButtonUp:
        hand_back_input(window, id);
        return 0;
    case MessageId::KeyDown: {
        if (word == key::tab || word == key::enter || word == key::escape)
            return 0;
        auto* key = dynamic_cast<QKeyEvent*>(current_input_event(window, id));
        // A key that types is not handed back: its character comes again as a Char message, and
        // the widget would insert it a second time.
        if (key && !types_character(*key))
            hand_back_input(window, id);
        return 0;
    }
    case MessageId::KeyUp:
        hand_back_input(window, id);
        return 0;
    case MessageId::SetFocus:
        if (line)
            line->setFocus(Qt::OtherFocusReason);
        notify_parent(window, notification::edit_set_focus);
        return 0;
    case MessageId::KillFocus:
        if (line)
            line->deselect();
        notify_parent(window, notification::edit_kill_focus);
        return 0;
    case MessageId::Char: {
        auto character = static_cast<unsigned char>(word);
        // Codes such as backspace or return are dropped here; the widget has already handled the
        // editing keys at KeyDown.
        if (character >= 0x20 && character != 0x7F)
            type_character(*record, static_cast<char>(character));
        return 0;
    }
    default:
        break;
    }
    if (id == edit_message::limit_text) {
        // Zero lifts the limit, and 40000 is cut to 32767. A longer text already in the field
        // stays; the limit applies to later typing and editing.
        edit.limit = word == 0 ? unlimited_length : static_cast<int>(std::min<WordParam>(word, unlimited_length));
        return 0;
    }
    if (id == edit_message::set_selection) {
        if (line) {
            int length = static_cast<int>(line->text().size());
            int start = std::min<int>(low_word(long_parameter), length);
            // An end of 0xFFFF means the end of the text: with 5 characters, start 0 and end
            // 0xFFFF select all 5. Other positions are clamped to the length.
            int end = high_word(long_parameter) == 0xFFFF ? length : std::min<int>(high_word(long_parameter), length);
            line->setSelection(start, end - start);
        }
        return 1;
    }
    if (id == edit_message::get_selection) {
        if (!line)
            return 0;
        // Without a selection both ends are the cursor position, so a cursor after the third
        // character gives 3 and 3.
        int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        int end = line->hasSelectedText() ? line->selectionEnd() : start;
        return make_long(static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(end));
    }
    return default_window_procedure(window, id, word, long_parameter);
}

QWidget* make_edit_widget(WindowRecord& record, QWidget* parent)
{
    auto* line = new EditLine(parent);
    line->setFrame(false);
    // The widget gets the widest limit. The field's own limit is checked in type_character and the
    // textEdited handler, so it does not cut texts set by the program.
    line->setMaxLength(unlimited_length);
    // One rule for every property: a bare property beside a QLineEdit rule does not parse.
    QString rule;
    if (record.style & edit_style::password) {
        line->setEchoMode(QLineEdit::Password);
        rule += QStringLiteral(" lineedit-password-character: 42;");
    }
    if (record.style & edit_style::read_only)
        line->setReadOnly(true);
    if (record.style & edit_style::center)
        line->setAlignment(Qt::AlignHCenter);
    else if (record.style & edit_style::right)
        line->setAlignment(Qt::AlignRight);
    // Set before the signals are connected, so the initial text sends the parent no edit_change.
    line->setText(to_qt(record.text));
    QPalette palette = line->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::Base, face_colour());
    palette.setColor(QPalette::Disabled, QPalette::Text, grey_text_colour());
    palette.setColor(QPalette::Highlight, selection_colour());
    palette.setColor(QPalette::HighlightedText, Qt::white);
    line->setPalette(palette);
    line->setContextMenuPolicy(Qt::NoContextMenu);
    // The filter is a child of the line and is deleted with it.
    line->installEventFilter(new InputMethodCommit(record.handle, line));
    if (record.style & style::border)
        rule += QStringLiteral(" border: 1px solid black; padding: 0px 1px;");
    if (!rule.isEmpty())
        line->setStyleSheet(QStringLiteral("QLineEdit {") + rule + QStringLiteral(" }"));
    // The handlers keep the handle, not the record, and look the record up again when they need
    // it, since it may be gone by then.
    WindowHandle window = record.handle;
    QObject::connect(line, &QLineEdit::textChanged, line,
                     [window](const QString&) { notify_parent(window, notification::edit_change); });
    // Pasted text keeps to the field's rules as typed text does; the
    // program's own texts (set_window_text) are taken as they are.
    QObject::connect(line, &QLineEdit::textEdited, line, [window, line](const QString& edited) {
        WindowRecord* owner = find_window_record(window);
        if (!owner)
            return;
        std::string text = from_qt(edited);
        std::string kept;
        bool refused = false;
        for (QChar character : edited) {
            std::optional<char> converted;
            if (std::optional<char> ansi = ansi_character(character))
                converted = converted_character(*owner, *ansi);
            if (converted)
                kept += *converted;
            else
                refused = true;
        }
        if (refused)
            message_beep();
        int limit = edit_state(*owner).limit;
        bool too_long = static_cast<int>(kept.size()) > limit;
        // The limit is at least 1 by the way it is set, so the cast cannot turn a negative number
        // into a huge size.
        if (too_long)
            kept.resize(static_cast<std::size_t>(limit));
        // Nothing to correct. Calling setText anyway would clear the undo history and move the
        // cursor.
        if (kept == text)
            return;
        // Read before setText, which moves the cursor to the end. With a limit of 5, a paste that
        // makes "ABCDEFG" with the cursor at 7 leaves "ABCDE" and the cursor at 5.
        int cursor = std::min<int>(line->cursorPosition(), static_cast<int>(kept.size()));
        // setText does not emit textEdited, so this handler does not call itself.
        line->setText(to_qt(kept));
        line->setCursorPosition(cursor);
        if (too_long)
            notify_parent(window, notification::edit_max_text);
    });
    return line;
}

}
