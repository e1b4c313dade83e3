/*
 * Implements a window class for text that changes without flicker. A new text is stored by the
 * default procedure and painted at once; painting fills the background and draws the text in one
 * call, so the separate erase step is skipped.
 */
#include "installer/static_text.h"

#include "platform/ui/device_context.h"
#include "platform/ui/window_system.h"

namespace installer {

using namespace platform::ui;

namespace {

// The whole client area in the window colour and the text from its top-left corner, in one output.
void paint(WindowHandle window)
{
    PaintStruct paint_area;
    PaintContext context = begin_paint(window, paint_area);
    {
        DeviceContext device(context);
        device.set_background_colour(colours::white);
        device.set_text_colour(colours::black);
        device.ext_text_out(0, 0, text_option::opaque, get_client_rect(window), get_window_text(window));
    }
    end_paint(window, paint_area);
}

}

bool register_static_text_class()
{
    return register_class({std::string(static_text_class_name), static_text_procedure, StandardCursor::Arrow,
                           BackgroundBrush::White});
}

MessageResult static_text_procedure(WindowHandle window, MessageId message, WordParam word, LongParam long_parameter)
{
    switch (message) {
    case MessageId::SetText: {
        // The text must be stored before the repaint, because paint reads it back from the window.
        MessageResult result = default_window_procedure(window, message, word, long_parameter);
        invalidate_rect(window, std::nullopt, false);
        update_window(window);
        return result;
    }
    case MessageId::EraseBackground:
        // Reports the background as erased, so nothing is drawn until paint covers the whole area.
        return 1;
    case MessageId::Paint:
        paint(window);
        return 0;
    default:
        return default_window_procedure(window, message, word, long_parameter);
    }
}

}
