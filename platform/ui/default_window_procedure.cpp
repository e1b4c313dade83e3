/*
 * Supplies the behaviour a window gets when its own procedure passes a message on. Some cases only
 * translate one message into another: F4 as a system key posts a SystemCommand to the top-level
 * window, which sends Close, which destroys the window. Text and font are kept in the window
 * record first and then passed to the Qt widget, if there is one.
 */
#include "platform/ui/internal/accessible_facts.h"
#include "platform/ui/internal/colours.h"
#include "platform/ui/internal/font_registry.h"
#include "platform/ui/internal/menu_internals.h"
#include "platform/ui/internal/paint_target.h"
#include "platform/ui/internal/window_state.h"

#include <QPainter>

namespace platform::ui {

namespace {

void erase_background(WindowRecord& record, PaintContext context)
{
    QPainter* painter = paint_target_painter(context);
    if (!painter || !record.widget)
        return;
    QColor colour = record.background == BackgroundBrush::White ? QColor(Qt::white) : face_colour();
    painter->fillRect(record.widget->rect(), colour);
}

}

MessageResult default_window_procedure(WindowHandle window, MessageId id, WordParam word, LongParam long_parameter)
{
    WindowRecord* record = find_window_record(window);
    if (!record)
        return 0;
    switch (id) {
    case MessageId::SystemCommand:
        // The low four bits are dropped before comparing, so they never change which command
        // matches. Close may destroy the window, so nothing after it in this case touches the
        // record.
        if ((word & 0xFFF0) == system_command_close)
            send_message(window, MessageId::Close);
        if ((word & 0xFFF0) == system_command_key_menu) {
            auto character = static_cast<char>(long_parameter);
            // Space is exempt from the beep when no menu opens for it.
            if (!open_menu_by_mnemonic(window, character) && character != ' ')
                message_beep();
        }
        return 0;
    case MessageId::SystemKeyDown:
        // Bit 30 is set when the key was already down, so holding F4 posts one close. Posting lets
        // the key message return before the window goes away.
        if (word == key::f4 && !(long_parameter & (LongParam(1) << 30)))
            post_message(top_level_window(window), MessageId::SystemCommand, system_command_close);
        return 0;
    case MessageId::SystemChar:
        // Alt+letter anywhere in a window opens the menu of its top-level window.
        send_message(top_level_window(window), MessageId::SystemCommand, system_command_key_menu,
                     static_cast<LongParam>(static_cast<unsigned char>(word)));
        return 0;
    case MessageId::Close:
        destroy_window(window);
        return 0;
    case MessageId::Paint: {
        PaintStruct paint;
        begin_paint(window, paint);
        end_paint(window, paint);
        return 0;
    }
    case MessageId::EraseBackground:
        erase_background(*record, PaintContext{static_cast<std::uint32_t>(word)});
        return 1;
    case MessageId::SetText: {
        const char* text = reinterpret_cast<const char*>(long_parameter);
        // A null pointer clears the text.
        record->text = text ? text : "";
        if (record->widget) {
            if (!record->is_child)
                desktop_widget(*record)->setWindowTitle(to_qt(record->text));
            record->widget->update();
        }
        tell_text_changed(window);
        return 1;
    }
    case MessageId::GetText: {
        // The long parameter points to a std::string, yet word still counts a terminator as for a
        // character buffer: word 5 on "Static" yields "Stat" and returns 4. A caller sizing by
        // GetTextLength must add one.
        auto* out = reinterpret_cast<std::string*>(long_parameter);
        if (!out || word == 0)
            return 0;
        *out = record->text.substr(0, word - 1);
        return static_cast<MessageResult>(out->size());
    }
    case MessageId::GetTextLength:
        return static_cast<MessageResult>(record->text.size());
    case MessageId::SetCursor:
        // A child asks its parent first, so the request climbs the chain.
        if (record->is_child && record->parent)
            return send_message(record->parent, MessageId::SetCursor, word, long_parameter);
        return 0;
    case MessageId::SetFont: {
        FontHandle font{static_cast<std::uint32_t>(word)};
        auto qt_font = font_of(font);
        // An unknown handle leaves the previous font in place.
        if (!qt_font)
            return 0;
        record->font = font;
        if (record->widget) {
            record->widget->setFont(*qt_font);
            if (long_parameter)
                record->widget->update();
        }
        return 0;
    }
    case MessageId::GetFont:
        return record->font.value;
    case MessageId::Activate:
        // Focus moves only when nothing holds it, so activation does not take it from a control.
        if (word != 0 && !record->is_child && !get_focus())
            set_focus(window);
        return 0;
    default:
        return 0;
    }
}

}
