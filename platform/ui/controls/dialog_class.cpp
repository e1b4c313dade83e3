/*
 * Gives dialog windows their face, their closing, their focus and their default button.
 * dialog_class_procedure offers each message first to the dialog's own procedure, if it has one,
 * and acts itself on what that leaves unhandled. The record holds the default id and the last
 * focused control, which the helpers turn into button styles and focus changes.
 */
#include "platform/ui/internal/builtin_controls.h"
#include "platform/ui/internal/colours.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/internal/paint_target.h"
#include "platform/ui/internal/surface_widget.h"
#include "platform/ui/internal/window_state.h"

#include <QPainter>

namespace platform::ui {

namespace {

// The grey chiselled face; dialogs without a title bar get a frame of their own.
void paint_face(WindowRecord& record, PaintContext context)
{
    QPainter* painter = paint_target_painter(context);
    if (!painter || !record.widget)
        return;
    QRect area = record.widget->rect();
    painter->save();
    // The face has to cover the whole widget, whatever clip the painter came with; restore brings
    // the clip back.
    painter->setClipping(false);
    painter->fillRect(area, face_colour());
    // Compares against the full caption mask, so a window with just some of its bits still counts
    // as having no title bar.
    bool framed = !record.is_child && (record.style & style::caption) != style::caption;
    if (framed) {
        painter->setPen(dark_colour());
        painter->drawRect(area.adjusted(0, 0, -1, -1));
        draw_bevel(*painter, area.adjusted(1, 1, -1, -1), true, 2);
        // Steps over the frame, one pixel of outline and two of bevel, so the sunken line below is
        // set in from the frame and not from the window's edge.
        area.adjust(3, 3, -3, -3);
    }
    if (record.class_name == control_class::dialog)
        draw_bevel(*painter, area.adjusted(2, 2, -2, -2), false, 1);
    painter->restore();
}

// Falls back to a tab item if the remembered control is gone, disabled or hidden. If there is none
// either, the focus stays where it is.
void restore_focus(WindowRecord& record)
{
    WindowHandle target = record.last_focus;
    if (!target || !is_window(target) || !is_window_enabled(target) || !is_window_visible(target))
        target = get_next_dlg_tab_item(record.handle, {}, false);
    if (target)
        set_focus(target);
}

void update_default_button(WindowHandle dialog, int old_id, int new_id)
{
    // The old button is cleared before the new one is set, so with equal ids the button still ends
    // up as the default. An id without a control is skipped.
    if (WindowHandle old_button = get_dlg_item(dialog, old_id))
        set_push_button_default(old_button, false);
    if (WindowHandle new_button = get_dlg_item(dialog, new_id))
        set_push_button_default(new_button, true);
}

}

MessageResult dialog_class_procedure(WindowHandle window, MessageId id, WordParam word, LongParam long_parameter)
{
    WindowRecord* record = find_window_record(window);
    if (!record)
        return 0;
    if (record->dialog_procedure) {
        DialogProcedure procedure = record->dialog_procedure;
        bool handled = procedure(window, id, word, long_parameter);
        // The dialog's procedure may have destroyed the window, so the earlier pointer must not be
        // used again.
        record = find_window_record(window);
        if (!record)
            return handled ? 1 : 0;
        // InitDialog stops here even when unhandled, since its result goes back to the sender
        // unchanged.
        if (handled || id == MessageId::InitDialog)
            return handled ? 1 : 0;
    }
    switch (id) {
    case MessageId::Close:
        // Closing becomes a click on the cancel button. It is posted, not sent, so the command
        // runs after this message has returned.
        post_message(window, MessageId::Command, id_cancel,
                     command_long_parameter(get_dlg_item(window, id_cancel), notification::button_clicked));
        return 0;
    case MessageId::EraseBackground:
        paint_face(*record, PaintContext{static_cast<std::uint32_t>(word)});
        return 1;
    case MessageId::Activate:
        if (word != 0)
            restore_focus(*record);
        return 0;
    case MessageId::SetFocus:
        restore_focus(*record);
        return 0;
    default:
        break;
    }
    if (id == dialog_message::get_default_id)
        return make_long(static_cast<std::uint16_t>(record->default_id), 0x534B);
    if (id == dialog_message::set_default_id) {
        int old_id = record->default_id;
        record->default_id = static_cast<int>(word);
        update_default_button(window, old_id, record->default_id);
        return 1;
    }
    return default_window_procedure(window, id, word, long_parameter);
}

QWidget* make_dialog_widget(WindowRecord& record, QWidget* parent)
{
    // Marks the window so that draw_layer does not draw its surface as an extra layer.
    record.uses_surface = true;
    return new SurfaceWidget(record.handle, parent);
}

}
