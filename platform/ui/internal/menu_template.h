#pragma once

// Menus as data: a text form that a person can read and edit.
//
//   menu VORLEX20
//   popup "&Datei"
//       item 207 "&Auswählen..."
//       separator
//       item 214 "&Beenden\tAlt+F4"
//   end
//   end
//
// "&" marks the mnemonic, "\t" starts the key hint shown at the right. An
// item or popup line may end in the words grayed, disabled and checked.
// Popups nest. Texts are UTF-8 in the file and ANSI in memory; menu names
// compare ignoring case.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

struct MenuTemplateItem {
    enum class Kind { Item, Separator, Popup };
    Kind kind = Kind::Item;
    int id = 0;                         // command of an item
    std::string text;                   // ANSI
    std::uint16_t state = 0;            // menu_flag::grayed, disabled, checked
    std::vector<MenuTemplateItem> items; // a popup's items
};

struct MenuTemplate {
    std::string name;
    std::vector<MenuTemplateItem> items;    // the bar's popups and items
};

struct MenuTemplateParse {
    std::vector<MenuTemplate> menus;
    std::vector<std::string> errors;        // "line N: what is wrong"
};

MenuTemplateParse parse_menu_templates(std::string_view utf8_text);

}
