/*
 * Registers the built-in control classes, giving each name a window procedure, a widget factory
 * and a background. Related names share the same procedure and factory, so a change to one of
 * those functions reaches every class listed with it.
 */
#include "platform/ui/internal/builtin_controls.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/internal/window_state.h"

namespace platform::ui {

void register_builtin_classes()
{
    // Callers that name no background get Face; the edit, list box and plain dialog entries below
    // name their own.
    auto add = [](std::string_view name, WindowProcedure procedure, WidgetFactory factory,
                  BackgroundBrush background = BackgroundBrush::Face) {
        WindowClass window_class;
        window_class.name = std::string(name);
        window_class.procedure = std::move(procedure);
        window_class.background = background;
        register_builtin_class(std::move(window_class), std::move(factory));
    };
    add(control_class::static_text, static_procedure, make_static_widget);
    add(control_class::bor_static, static_procedure, make_static_widget);
    add(control_class::button, button_procedure, make_button_widget);
    add(control_class::bitmap_button, button_procedure, make_button_widget);
    add(control_class::check_box, button_procedure, make_button_widget);
    add(control_class::radio_button, button_procedure, make_button_widget);
    add(control_class::edit, edit_procedure, make_edit_widget, BackgroundBrush::White);
    add(control_class::list_box, list_box_procedure, make_list_box_widget, BackgroundBrush::White);
    add(control_class::shade, shade_procedure, make_shade_widget);
    // The two dialog classes differ here only in name and background.
    add(control_class::dialog, dialog_class_procedure, make_dialog_widget);
    add(control_class::plain_dialog, dialog_class_procedure, make_dialog_widget, BackgroundBrush::Grey);
}

}
