#include "platform/ui/internal/menu_template.h"

#include "platform/ui/menu.h"
#include "platform/ui/internal/resource_text_line.h"

#include <map>
#include <optional>

namespace platform::ui {

namespace {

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

class MenuReader {
public:
    void read(std::string_view line, int number)
    {
        m_line = number;
        std::string error;
        auto words = split_text_line(line, error);
        if (!words)
            return fail(error);
        if (words->empty())
            return;
        const std::string& keyword = (*words)[0].text;
        if (keyword == "menu")
            return start_menu(*words);
        if (!m_menu)
            return fail("\"" + keyword + "\" outside a menu");
        if (keyword == "end")
            return end_level();
        if (keyword == "item")
            return add_item(*words);
        if (keyword == "separator" && words->size() == 1)
            return add(MenuTemplateItem{MenuTemplateItem::Kind::Separator, 0, {}, 0, {}});
        if (keyword == "popup")
            return start_popup(*words);
        fail("cannot read \"" + keyword + "\" here");
    }

    MenuTemplateParse finish()
    {
        if (m_menu)
            m_parse.errors.push_back("menu " + m_menu->name + " has no end");
        return std::move(m_parse);
    }

private:
    void fail(const std::string& what) { m_parse.errors.push_back("line " + std::to_string(m_line) + ": " + what); }

    void start_menu(const std::vector<TextWord>& words)
    {
        if (m_menu)
            fail("menu inside menu " + m_menu->name);
        m_open.clear();
        m_menu.reset();
        if (words.size() != 2 || words[1].quoted)
            return fail("menu needs one name");
        m_menu = MenuTemplate{words[1].text, {}};
    }

    std::vector<MenuTemplateItem>& current_items()
    {
        return m_open.empty() ? m_menu->items : m_open.back().items;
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

    void end_level()
    {
        if (m_open.empty()) {
            m_parse.menus.push_back(std::move(*m_menu));
            m_menu.reset();
            return;
        }
        MenuTemplateItem popup = std::move(m_open.back());
        m_open.pop_back();
        add(std::move(popup));
    }

    MenuTemplateParse m_parse;
    std::optional<MenuTemplate> m_menu;
    std::vector<MenuTemplateItem> m_open;   // popups not yet ended, innermost last
    int m_line = 0;
};

}

MenuTemplateParse parse_menu_templates(std::string_view utf8_text)
{
    MenuReader reader;
    for_each_text_line(utf8_text, [&reader](std::string_view line, int number) { reader.read(line, number); });
    return reader.finish();
}

}
