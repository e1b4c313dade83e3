#pragma once

// What assistive technology (screen readers, switch access, desktop test
// tools) learns of the program's windows through the desktop's accessibility
// interface. The built-in controls, dialogs and menus describe themselves; a
// class registered by the program says here what its windows are.

#include "platform/ui/handles.h"

#include <functional>
#include <string_view>

namespace platform::ui {

enum class AccessibleKind {
    Pane,                // a surface of the program's own drawing
    ProgressIndicator,   // reports a percentage
};

struct ClassAccessibility {
    AccessibleKind kind = AccessibleKind::Pane;
    // A progress indicator's value, 0 to 100.
    std::function<int(WindowHandle)> percentage;
};

// False when no class of that name is registered.
bool set_class_accessibility(std::string_view class_name, ClassAccessibility accessibility);

// Tells assistive technology that a progress indicator shows a new value.
void notify_accessible_value_changed(WindowHandle window);

}
