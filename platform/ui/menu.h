#pragma once

// Menus: a menu bar on a top-level window, loaded from the menu resources
// (menu_template.h), with popups and items that can be grayed and checked.
//
// The bar is a QMenuBar that the layer puts above the window's client area;
// the window's client area keeps its own coordinates below it. While the
// user moves through the menu the window is sent InitMenu (tracking starts),
// InitMenuPopup (a popup opens), and MenuSelect for every highlight change:
//   item       word = its id,                long = (state flags, popup)
//   popup      word = the popup's handle,    long = (popup | state flags, menu that holds it)
//   separator  word = 0,                     long = (separator, popup)
//   the end    word = 0,                     long = (menu_closed, 0)
// A chosen item is posted as Command (word = id, long = 0) through the queue,
// so it arrives like every other input. Alt+letter reaches the menu through
// the queue as well: the default window procedure turns SystemChar into
// SystemCommand system_command_key_menu, which opens the popup of that
// mnemonic with its first item highlighted.

#include "platform/ui/handles.h"

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

struct MenuHandle {
    std::uint16_t value = 0;
    explicit operator bool() const { return value != 0; }
    auto operator<=>(const MenuHandle&) const = default;
};

// Flags of the old platform: how an item is named, and its state.
namespace menu_flag {
constexpr std::uint16_t by_command = 0x0000;
constexpr std::uint16_t by_position = 0x0400;
constexpr std::uint16_t enabled = 0x0000;
constexpr std::uint16_t grayed = 0x0001;      // shown grey, cannot be chosen
constexpr std::uint16_t disabled = 0x0002;    // shown normal, cannot be chosen
constexpr std::uint16_t unchecked = 0x0000;
constexpr std::uint16_t checked = 0x0008;
constexpr std::uint16_t popup = 0x0010;
constexpr std::uint16_t separator = 0x0800;
}
// Low word of MenuSelect's long parameter when the menu has closed.
constexpr std::uint16_t menu_closed = 0xFFFF;

// Menu store: the program loads its menu texts once at start. Returns the
// messages of the texts that failed.
std::vector<std::string> load_menu_resources(const std::vector<std::string_view>& texts);
std::vector<std::string> menu_resource_names();

// A new menu made from the resource of that name; empty when there is none.
// The caller owns it until it is set on a window, which then owns it.
MenuHandle load_menu(std::string_view name);
// Destroys the menu and its popups; a menu shown on a window leaves it first.
bool destroy_menu(MenuHandle menu);
bool is_menu(MenuHandle menu);

// The menu resource that every top-level window of the class gets when it
// is created (the window's outer size then holds the bar). False for a class
// that is not registered.
bool set_class_menu(std::string_view class_name, std::string_view menu_name);

// Puts the menu bar on a top-level window (an empty menu takes it away).
// The window keeps its outer size; its client area becomes smaller by the
// bar. The menu shown before is not destroyed: it is the caller's again.
// A window destroys the menu it shows when it is destroyed.
bool set_menu(WindowHandle window, MenuHandle menu);
MenuHandle get_menu(WindowHandle window);
// Shows changes of a bar's items (the layer also shows them at once).
void draw_menu_bar(WindowHandle window);

// Items are named by command (searched through the popups too) or by position.
MenuHandle get_sub_menu(MenuHandle menu, int position);
int get_menu_item_count(MenuHandle menu);
// 0 for a separator, -1 for a popup or a position that does not exist.
int get_menu_item_id(MenuHandle menu, int position);
std::string get_menu_string(MenuHandle menu, int item, std::uint16_t flags);
// Return the previous grayed/disabled or checked state, -1 when there is no such item.
int enable_menu_item(MenuHandle menu, int item, std::uint16_t flags);
int check_menu_item(MenuHandle menu, int item, std::uint16_t flags);
// The item's flags (grayed, disabled, checked, popup, separator), -1 when there is no such item.
int get_menu_state(MenuHandle menu, int item, std::uint16_t flags);

}
