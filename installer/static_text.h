#pragma once

#include "platform/ui/handles.h"
#include "platform/ui/message.h"

#include <string_view>

// Class "stext": a static text that repaints at once when its text is set and
// never erases its background first, so that it does not flicker.
namespace installer {

constexpr std::string_view static_text_class_name = "stext";

// Once at start-up; false when the class cannot be registered.
bool register_static_text_class();

platform::ui::MessageResult static_text_procedure(platform::ui::WindowHandle window, platform::ui::MessageId message,
                                                  platform::ui::WordParam word, platform::ui::LongParam long_parameter);

}
