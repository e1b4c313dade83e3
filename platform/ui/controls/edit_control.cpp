#include "platform/ui/internal/builtin_controls.h"
#include "platform/ui/internal/colours.h"
#include "platform/ui/controls/controls.h"
#include "platform/text_and_time/charset.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <optional>

namespace platform::ui {

namespace {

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
    return !text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F;
}

char converted_character(const WindowRecord& record, char character)
{
    if (record.style & edit_style::upper_case)
        character = ansi_upper_char(character);
    else if (record.style & edit_style::lower_case)
        character = ansi_lower(std::string(1, character))[0];
    if (record.style & edit_style::oem_convert)
        character = oem_to_ansi(ansi_to_oem(std::string(1, character)))[0];
    return character;
}

// Pasted characters the Windows character set lacks are left out, as typing them does nothing.
std::string windows_characters_of(const QString& text)
{
    std::string kept;
    for (char32_t code_point : text.toUcs4()) {
        std::optional<std::string> character = utf8_to_ansi(QString::fromUcs4(&code_point, 1).toStdString());
        if (character)
            kept += *character;
    }
    return kept;
}

void type_character(WindowRecord& record, char character)
{
    QLineEdit* line = line_of(record);
    if (!line || line->isReadOnly())
        return;
    int kept = static_cast<int>(line->text().size()) - static_cast<int>(line->selectedText().size());
    if (kept >= edit_state(record).limit) {
        QApplication::beep();
        notify_parent(record.handle, notification::edit_max_text);
        return;
    }
    line->insert(to_qt(std::string(1, converted_character(record, character))));
}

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
            line->setText(to_qt(record->text));
            line->setCursorPosition(0);
        }
        return 1;
    }
    case MessageId::GetText: {
        auto* out = reinterpret_cast<std::string*>(long_parameter);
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
        if (character >= 0x20 && character != 0x7F)
            type_character(*record, static_cast<char>(character));
        return 0;
    }
    default:
        break;
    }
    if (id == edit_message::limit_text) {
        edit.limit = word == 0 ? unlimited_length : static_cast<int>(std::min<WordParam>(word, unlimited_length));
        return 0;
    }
    if (id == edit_message::set_selection) {
        if (line) {
            int length = static_cast<int>(line->text().size());
            int start = std::min<int>(low_word(long_parameter), length);
            int end = high_word(long_parameter) == 0xFFFF ? length : std::min<int>(high_word(long_parameter), length);
            line->setSelection(start, end - start);
        }
        return 1;
    }
    if (id == edit_message::get_selection) {
        if (!line)
            return 0;
        int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        int end = line->hasSelectedText() ? line->selectionEnd() : start;
        return make_long(static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(end));
    }
    return default_window_procedure(window, id, word, long_parameter);
}

QWidget* make_edit_widget(WindowRecord& record, QWidget* parent)
{
    auto* line = new QLineEdit(parent);
    line->setFrame(false);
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
    if (record.style & style::border)
        rule += QStringLiteral(" border: 1px solid black; padding: 0px 1px;");
    if (!rule.isEmpty())
        line->setStyleSheet(QStringLiteral("QLineEdit {") + rule + QStringLiteral(" }"));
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
        for (char character : windows_characters_of(edited))
            kept += converted_character(*owner, character);
        int limit = edit_state(*owner).limit;
        bool too_long = static_cast<int>(kept.size()) > limit;
        if (too_long)
            kept.resize(static_cast<std::size_t>(limit));
        if (kept == text)
            return;
        int cursor = std::min<int>(line->cursorPosition(), static_cast<int>(kept.size()));
        line->setText(to_qt(kept));
        line->setCursorPosition(cursor);
        if (too_long)
            notify_parent(window, notification::edit_max_text);
    });
    return line;
}

}
