#pragma once

#include "platform/ui/handles.h"

#include <string>

// Fonts made from a description, as CreateFontIndirect makes them.
namespace platform::ui {

struct LogicalFont {
    int height = 0;             // > 0 cell height, < 0 character height, 0 default
    int width = 0;              // average character width, 0 from the height
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strike_out = false;
    int pitch_and_family = 0;   // low bits: 1 fixed pitch, 2 variable pitch
    std::string face_name;
};

constexpr int fixed_pitch = 1;
constexpr int variable_pitch = 2;

// The program's fixed-pitch list font (height 6, width 6, fixed pitch, "System").
LogicalFont list_font_description();

// Any fixed-pitch request becomes DejaVu Sans Mono, any other DejaVu Sans.
// A request smaller than the smallest readable size is raised to it (see
// docs/drawing-and-help.md). Empty handle when the fonts cannot be loaded.
FontHandle create_font(const LogicalFont& description);

}
