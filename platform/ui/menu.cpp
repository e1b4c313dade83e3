/*
 * Keeps menus as linked records that are built from named templates and addressed by handle.
 * load_menu copies a template, popups included, into fresh records, so a menu can change without
 * touching its template. Records name their holder, popups and window by handle, and a handle
 * whose record is gone is found as nullptr, so links are looked up again when used. Changes to an
 * item go through find_menu_item into the record first and then to the shown action. Texts must be
 * loaded before load_menu can find a name.
 */
#include "platform/ui/menu.h"

#include "platform/ui/internal/menu_internals.h"
#include "platform/ui/internal/menu_template.h"
#include "platform/ui/internal/resource_text_reader.h"

#include <cctype>
#include <map>
#include <memory>

namespace platform::ui {

namespace {

// Keyed by resource_name_key, so a look-up must build its key the same way.
std::map<std::string, MenuTemplate>& templates()
{
    static std::map<std::string, MenuTemplate> store;
    return store;
}

struct Menus {
    std::map<std::uint16_t, std::unique_ptr<MenuRecord>> records;
    // The handle given out last; forget_all_menus does not reset it, so old handles are not reused
    // at once.
    std::uint16_t last = 0;
};

Menus& menus()
{
    static Menus store;
    return store;
}

// Key: the class name in upper case.
std::map<std::string, std::string>& class_menus()
{
    static std::map<std::string, std::string> store;
    return store;
}

// Menu handles lie above the command numbers, so that a popup's handle in
// MenuSelect is never taken for an item's command.
constexpr std::uint16_t first_menu_handle = 0x4000;

// Counts up from the last handle and wraps from 0xFFFF to 0x4000. The range holds 0xC000 values,
// so that many tries test each one once; when none is free the result is empty.
MenuHandle next_free_menu_handle()
{
    auto& store = menus();
    for (int tries = 0; tries < 0xC000; ++tries) {
        store.last = store.last < first_menu_handle || store.last == 0xFFFF ? first_menu_handle
                                                                               : static_cast<std::uint16_t>(store.last + 1);
        if (!store.records.contains(store.last))
            return MenuHandle{store.last};
    }
    return {};
}

MenuHandle make_menu(const std::vector<MenuTemplateItem>& items, MenuHandle holder)
{
    MenuHandle handle = next_free_menu_handle();
    if (!handle)
        return {};
    auto record = std::make_unique<MenuRecord>();
    record->handle = handle;
    record->holder = holder;
    MenuRecord& made = *record;
    // Stored before the items are made, so that popups built below get other handles. The
    // reference stays good because the record itself does not move.
    menus().records[handle.value] = std::move(record);
    for (const MenuTemplateItem& source : items) {
        MenuItemRecord item;
        item.id = source.id;
        item.text = source.text;
        item.state = source.state;
        item.separator = source.kind == MenuTemplateItem::Kind::Separator;
        if (source.kind == MenuTemplateItem::Kind::Popup) {
            item.popup = make_menu(source.items, handle);
            if (!item.popup) {
                // A popup that cannot be made fails the whole menu; this also destroys the popups
                // already attached to it.
                destroy_menu(handle);
                return {};
            }
        }
        made.items.push_back(std::move(item));
    }
    return handle;
}

// Searches depth first, so with duplicate ids the first one in menu order wins. Popup titles and
// separators are not matched by id.
FoundItem find_by_command(MenuRecord& menu, int command)
{
    for (MenuItemRecord& item : menu.items) {
        if (!item.popup && !item.separator && item.id == command)
            return {&menu, &item};
        if (MenuRecord* popup = find_menu_record(item.popup)) {
            if (FoundItem found = find_by_command(*popup, command); found.item)
                return found;
        }
    }
    return {};
}

}

MenuRecord* find_menu_record(MenuHandle menu)
{
    auto found = menus().records.find(menu.value);
    return found == menus().records.end() ? nullptr : found->second.get();
}

// The flags may carry state bits as well; just by_position matters here. The pointers returned
// hold until the menu is destroyed, so callers use them at once.
FoundItem find_menu_item(MenuHandle menu, int item, std::uint16_t flags)
{
    MenuRecord* record = find_menu_record(menu);
    if (!record)
        return {};
    if (flags & menu_flag::by_position) {
        // The sign is tested first, since a negative position would become a huge index in the
        // cast below.
        if (item < 0 || item >= static_cast<int>(record->items.size()))
            return {};
        return {record, &record->items[static_cast<std::size_t>(item)]};
    }
    return find_by_command(*record, item);
}

// Templates stay loaded, so load_menu still works afterwards.
void forget_all_menus()
{
    menus().records.clear();
    class_menus().clear();
}

bool set_class_menu(std::string_view class_name, std::string_view menu_name)
{
    if (!is_class_registered(class_name))
        return false;
    // A second call for the same class replaces its menu name. The name is not looked up until a
    // window is created, so the resource may be loaded later.
    class_menus()[resource_name_key(class_name)] = std::string(menu_name);
    return true;
}

void give_class_menu(WindowHandle window)
{
    auto found = class_menus().find(resource_name_key(class_name(window)));
    if (found == class_menus().end())
        return;
    // A menu that could not be set has no owner and is destroyed here. set_menu may fail after it
    // has linked menu and window; destroy_menu undoes that link too.
    if (MenuHandle menu = load_menu(found->second); menu && !set_menu(window, menu))
        destroy_menu(menu);
}

std::vector<std::string> load_menu_resources(const std::vector<std::string_view>& texts)
{
    std::vector<std::string> errors;
    for (std::string_view text : texts) {
        MenuTemplateParse parse = parse_menu_templates(text);
        for (auto& error : parse.errors)
            errors.push_back(std::move(error));
        for (auto& menu : parse.menus) {
            // The key is taken before the move empties the name. A later menu of the same name
            // replaces the earlier one, and menus that parsed are kept even if their text also
            // gave errors.
            std::string key = resource_name_key(menu.name);
            templates()[key] = std::move(menu);
        }
    }
    return errors;
}

// Names keep the spelling of their resource but come in the order of their keys.
std::vector<std::string> menu_resource_names()
{
    std::vector<std::string> names;
    for (const auto& [key, menu] : templates())
        names.push_back(menu.name);
    return names;
}

MenuHandle load_menu(std::string_view name)
{
    auto found = templates().find(resource_name_key(name));
    if (found == templates().end())
        return {};
    return make_menu(found->second.items, {});
}

bool destroy_menu(MenuHandle menu)
{
    MenuRecord* record = find_menu_record(menu);
    if (!record)
        return false;
    // The bar comes off while the record still exists, because taking it off clears the record's
    // links to the widgets.
    if (WindowRecord* window = find_window_record(record->window); window && window->menu == menu)
        set_menu(window->handle, {});
    // A popup destroyed on its own must not leave its handle in the menu that held it.
    if (MenuRecord* holder = find_menu_record(record->holder)) {
        for (MenuItemRecord& item : holder->items) {
            if (item.popup == menu)
                item.popup = {};
        }
    }
    std::vector<MenuHandle> popups;
    for (const MenuItemRecord& item : record->items) {
        if (item.popup)
            popups.push_back(item.popup);
    }
    for (MenuHandle popup : popups) {
        // Without a holder, the recursive call does not come back to change this record's items.
        if (MenuRecord* inner = find_menu_record(popup))
            inner->holder = {};
        destroy_menu(popup);
    }
    menus().records.erase(menu.value);
    return true;
}

bool is_menu(MenuHandle menu)
{
    return find_menu_record(menu) != nullptr;
}

// Refuses child windows, unknown menus, popups that another menu holds and menus shown on another
// window. Setting the same menu again is allowed and builds its bar anew.
bool set_menu(WindowHandle window, MenuHandle menu)
{
    WindowRecord* record = find_window_record(window);
    MenuRecord* menu_record = find_menu_record(menu);
    if (!record || record->is_child || (menu && !menu_record) || (menu_record && menu_record->holder))
        return false;
    if (menu_record && menu_record->window && menu_record->window != window)
        return false;
    // The menu shown before is unlinked, so it can be set on another window or destroyed without
    // touching this one.
    if (MenuRecord* previous = find_menu_record(record->menu); previous && previous != menu_record)
        previous->window = {};
    record->menu = menu;
    if (menu_record)
        menu_record->window = window;
    // False when the window has no widget; the links above are already changed by then.
    return show_menu_bar(*record, menu_record);
}

MenuHandle get_menu(WindowHandle window)
{
    WindowRecord* record = find_window_record(window);
    return record ? record->menu : MenuHandle{};
}

void draw_menu_bar(WindowHandle window)
{
    WindowRecord* record = find_window_record(window);
    if (!record || !record->menu)
        return;
    // Refreshes the titles on the bar itself; items inside popups are refreshed when their state
    // changes.
    if (MenuRecord* menu = find_menu_record(record->menu)) {
        for (const MenuItemRecord& item : menu->items)
            update_menu_action(item);
    }
}

MenuHandle get_sub_menu(MenuHandle menu, int position)
{
    FoundItem found = find_menu_item(menu, position, menu_flag::by_position);
    return found.item ? found.item->popup : MenuHandle{};
}

int get_menu_item_count(MenuHandle menu)
{
    MenuRecord* record = find_menu_record(menu);
    return record ? static_cast<int>(record->items.size()) : -1;
}

int get_menu_item_id(MenuHandle menu, int position)
{
    FoundItem found = find_menu_item(menu, position, menu_flag::by_position);
    if (!found.item || found.item->popup)
        return -1;
    return found.item->separator ? 0 : found.item->id;
}

std::string get_menu_string(MenuHandle menu, int item, std::uint16_t flags)
{
    FoundItem found = find_menu_item(menu, item, flags);
    return found.item ? found.item->text : std::string();
}

// The flags both name the item and give its new state, so the other state bits are kept. Example:
// state 0x0009 (grayed, checked) with flags 0x0402 (by position, disabled) becomes 0x000A, and
// 0x0001 is returned.
int enable_menu_item(MenuHandle menu, int item, std::uint16_t flags)
{
    FoundItem found = find_menu_item(menu, item, flags);
    if (!found.item)
        return -1;
    constexpr std::uint16_t enable_bits = menu_flag::grayed | menu_flag::disabled;
    int previous = found.item->state & enable_bits;
    found.item->state = static_cast<std::uint16_t>((found.item->state & ~enable_bits) | (flags & enable_bits));
    update_menu_action(*found.item);
    return previous;
}

// Works like enable_menu_item for the check mark: state 0x0001 with flags 0x0008 becomes 0x0009
// and returns 0.
int check_menu_item(MenuHandle menu, int item, std::uint16_t flags)
{
    FoundItem found = find_menu_item(menu, item, flags);
    if (!found.item)
        return -1;
    int previous = found.item->state & menu_flag::checked;
    found.item->state = static_cast<std::uint16_t>((found.item->state & ~menu_flag::checked) | (flags & menu_flag::checked));
    update_menu_action(*found.item);
    return previous;
}

int get_menu_state(MenuHandle menu, int item, std::uint16_t flags)
{
    FoundItem found = find_menu_item(menu, item, flags);
    if (!found.item)
        return -1;
    // The popup and separator bits come from the record's structure, so a grayed popup gives
    // 0x0011.
    int state = found.item->state;
    if (found.item->popup)
        state |= menu_flag::popup;
    if (found.item->separator)
        state |= menu_flag::separator;
    return state;
}

}
