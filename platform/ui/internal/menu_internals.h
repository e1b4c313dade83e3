#pragma once

// Inside platform/ui only: the records behind menu handles, shared by the
// menu data (menu.cpp) and the menu bar on the display (menu_bar.cpp).

#include "platform/ui/menu.h"
#include "platform/ui/internal/window_internals.h"

#include <QPointer>

#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace platform::ui {

struct MenuItemRecord {
    int id = 0;                 // command; 0 for separators and popups
    std::string text;           // ANSI
    std::uint16_t state = 0;    // grayed, disabled, checked
    bool separator = false;
    MenuHandle popup;           // owned by the menu that holds the item
    QPointer<QAction> action;   // while shown
};

struct MenuRecord {
    MenuHandle handle;
    std::vector<MenuItemRecord> items;
    MenuHandle holder;          // a popup: the menu whose item opens it
    WindowHandle window;        // a bar: the window that shows it
    QPointer<QMenu> shown_popup;
    QPointer<QMenuBar> shown_bar;
};

MenuRecord* find_menu_record(MenuHandle menu);
// The item and the menu that holds it, by command (popups searched too) or position.
struct FoundItem {
    MenuRecord* menu = nullptr;
    MenuItemRecord* item = nullptr;
};
FoundItem find_menu_item(MenuHandle menu, int item, std::uint16_t flags);
// Drops every menu (the window system is reset).
void forget_all_menus();
// A new top-level window gets the menu of its class, if the class has one.
void give_class_menu(WindowHandle window);

// The display side (menu_bar.cpp).
// Builds the bar for the menu on the window's frame, or takes it away.
bool show_menu_bar(WindowRecord& window, MenuRecord* menu);
// Shows the item's text and state on its action, if it is shown.
void update_menu_action(const MenuItemRecord& item);
// Places the bar and the client area in the window's frame after a change of its size.
void fit_menu_frame(WindowRecord& window);
// Opens the bar's popup whose title has the mnemonic; false when none has.
bool open_menu_by_mnemonic(WindowHandle window, char character);

}
