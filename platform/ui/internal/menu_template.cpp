/*
 * Reads menus from their text form into a tree of items. The base class splits the lines, tracks
 * the open block and calls back into MenuReader, which collects items in m_menu or in the
 * innermost popup on the stack m_open. A menu joins the result only when its own end is read, so
 * one that lacks it yields an error but no entry.
 */
#include "platform/ui/internal/menu_template.h"

#include "platform/ui/menu.h"
#include "platform/ui/internal/resource_text_reader.h"

#include <map>
#include <optional>

namespace platform::ui {

namespace {

// Combines the state words from index from onward by OR, so repeats do no harm and no words give
// 0. A quoted word is refused even when it spells a known state.
std::optional<std::uint16_t> state_of(const std::vector<TextWord>& words, std::size_t from, std::string& error)
{
    static const std::map<std::string_view, std::uint16_t> names = {
        {"grayed", menu_flag::grayed}, {"disabled", menu_flag::disabled}, {"checked", menu_flag::checked}};
    std::uint16_t state = 0;
    for (std::size_t i = from; i < words.size(); ++i) {
        auto found = names.find(words[i].text);
        if (words[i].quoted || found == names.end()) {
            error = "unknown item state \"" + words[i].text + "\"";
            return std::nullopt;
        }
        state |= found->second;
    }
    return state;
}

class MenuReader : public ResourceTextReader {
public:
    MenuReader() : ResourceTextReader("menu", "a menu") {}

    MenuTemplateParse parse(std::string_view utf8_text)
    {
        // read fills m_parse.menus through the callbacks, so it must run before the result is
        // moved out. The move gives m_parse away, so a reader serves one text.
        m_parse.errors = read(utf8_text);
        return std::move(m_parse);
    }

private:
    std::optional<std::string> open_block(const std::vector<TextWord>& words) override
    {
        if (words.size() != 2 || words[1].quoted) {
            fail("menu needs one name");
            return std::nullopt;
        }
        m_menu = MenuTemplate{words[1].text, {}};
        // Popups left open by a menu without its end must not take the items of this one.
        m_open.clear();
        return m_menu.name;
    }

    bool read_end() override
    {
        if (m_open.empty()) {
            m_parse.menus.push_back(std::move(m_menu));
            return true;
        }
        // The popup leaves the stack before it is added, because add puts items into the innermost
        // open popup, which would otherwise be this one.
        MenuTemplateItem popup = std::move(m_open.back());
        m_open.pop_back();
        add(std::move(popup));
        return false;
    }

    bool read_line(const std::string& keyword, const std::vector<TextWord>& words) override
    {
        if (keyword == "item")
            add_item(words);
        else if (keyword == "separator" && words.size() == 1)
            add(MenuTemplateItem{MenuTemplateItem::Kind::Separator, 0, {}, 0, {}});
        else if (keyword == "popup")
            start_popup(words);
        else
            return false;
        // True also after a bad item or popup line: its error is already recorded, and false would
        // make the base add a second one.
        return true;
    }

    std::vector<MenuTemplateItem>& current_items()
    {
        return m_open.empty() ? m_menu.items : m_open.back().items;
    }

    void add(MenuTemplateItem item) { current_items().push_back(std::move(item)); }

    void add_item(const std::vector<TextWord>& words)
    {
        auto id = words.size() >= 3 ? whole_number(words[1]) : std::nullopt;
        if (!id || !words[2].quoted)
            return fail("item needs: id \"text\" [grayed] [disabled] [checked]");
        if (*id <= 0 || *id > 0xFFFF)
            return fail("item id must lie between 1 and 65535");
        std::string error;
        auto text = ansi_word(words[2], error);
        // State words are read only once the text converts, so error keeps the first cause.
        auto state = text ? state_of(words, 3, error) : std::nullopt;
        if (!text || !state)
            return fail(error);
        add(MenuTemplateItem{MenuTemplateItem::Kind::Item, *id, *text, *state, {}});
    }

    void start_popup(const std::vector<TextWord>& words)
    {
        if (words.size() < 2 || !words[1].quoted)
            return fail("popup needs: \"text\" [grayed] [disabled]");
        std::string error;
        auto text = ansi_word(words[1], error);
        auto state = text ? state_of(words, 2, error) : std::nullopt;
        if (!text || !state)
            return fail(error);
        m_open.push_back(MenuTemplateItem{MenuTemplateItem::Kind::Popup, 0, *text, *state, {}});
    }

    MenuTemplateParse m_parse;
    MenuTemplate m_menu;                    // the menu being read
    std::vector<MenuTemplateItem> m_open;   // popups not yet ended, innermost last
};

}

MenuTemplateParse parse_menu_templates(std::string_view utf8_text)
{
    MenuReader reader;
    return reader.parse(utf8_text);
}

}
