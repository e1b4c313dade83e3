#pragma once

// Dialog templates as data: a text form that a person can read and edit,
// in dialog units (a quarter of the average character width, an eighth of
// the character height of the dialog font).
//
//   dialog 5
//   caption "Information"
//   class BorDlg
//   at 0 0
//   size 145 96
//   style popup caption modal-frame
//   font "System" 10
//   #       id   class   x   y   w   h  text        styles
//   control 241  STATIC  40  12  94  45 ""          center
//   control 1    BorBtn  56  70  32  20 ""          default tabstop
//   label   300  "Dateien"
//   end
//
// A label names an edit field or a list box for assistive technology (a
// screen reader says it when the control gets the focus); the text beside
// a control is not always the one that describes it. A button's label stands
// for its text where its picture says more, such as the direction of an arrow.
// Texts are UTF-8 in the file ("\"" and "\\" escaped) and ANSI in memory.
// Style words depend on the control's class; see dialog_template.cpp.

#include "platform/ui/handles.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

struct ControlTemplate {
    int id = 0;
    std::string class_name;
    Rect units;             // dialog units
    std::string text;       // ANSI
    std::uint32_t style = 0;
};

struct DialogTemplate {
    int number = 0;
    std::string caption;    // ANSI
    std::string class_name = "BorDlg";
    Point position;         // dialog units
    Size size;              // dialog units
    std::uint32_t style = 0;
    std::string font_name;  // empty: the default font
    int font_size = 0;
    std::vector<ControlTemplate> controls;
    std::map<int, std::string> labels;     // control id -> ANSI label
};

struct TemplateParse {
    std::vector<DialogTemplate> dialogs;
    std::vector<std::string> errors;   // "line N: what is wrong"
};

TemplateParse parse_dialog_templates(std::string_view utf8_text);
const DialogTemplate* find_dialog_template(int number);
void store_dialog_template(DialogTemplate dialog);

}
