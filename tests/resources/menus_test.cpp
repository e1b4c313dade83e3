/*
 * Parses the menu and accelerator resource texts and compares the result with literal values. The
 * menu test flattens the parsed templates into Popup and Line, so that one comparison covers
 * order, ids, texts and separators. Kind and state have no place in those two types and are
 * checked while flattening. The accelerator test hands over its texts first and then looks the
 * table up by name.
 */
#include "resources/vorlex20/menus.h"

#include "platform/ui/accelerator.h"
#include "platform/ui/menu.h"
#include "platform/ui/internal/menu_template.h"
#include "platform/ui/message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::ui;

namespace {

struct Line {
    int id;             // 0: separator
    std::string text;   // ANSI
    bool operator==(const Line&) const = default;
};

struct Popup {
    std::string title;
    std::vector<Line> lines;
    bool operator==(const Popup&) const = default;
};

// GoogleTest prints a Popup through this operator when the comparison fails, for example
// "&Optionen: 202=&Setup... 59=&Benutzer Passwort...".
std::ostream& operator<<(std::ostream& out, const Popup& popup)
{
    out << popup.title << ":";
    for (const Line& line : popup.lines)
        out << " " << line.id << "=" << line.text;
    return out;
}

}

TEST(Vorlex20Menus, TheMainMenuHoldsEveryCommandWithItsTextAlwaysEnabled)
{
    std::vector<Popup> expected = {
        {"&Datei", {{207, "&Ausw\xE4hlen..."}, {0, ""}, {214, "&Beenden\tAlt+F4"}}},
        {"&Bearbeiten", {{201, "&Chiffrieren..."}, {200, "&DeChiffrieren..."}, {204, "&Wipe..."}}},
        {"&Optionen", {{202, "&Setup..."}, {59, "&Benutzer Passwort..."}}},
        {"F1=&Hilfe",
         {{998, "&Inhalt"}, {0, ""}, {58, "Dateien &ausw\xE4hlen"}, {52, "Dateien &chiffrieren"},
          {53, "Datei &dechiffrieren"}, {54, "Dateien &vernichten"}, {56, "&Hilfe benutzen"}, {0, ""},
          {57, "Inf&o..."}}},
    };
    std::vector<MenuTemplate> menus;
    for (std::string_view text : resources::vorlex20_menu_texts()) {
        MenuTemplateParse parse = parse_menu_templates(text);
        // The message is built only when the check fails, so front() is not reached with an empty
        // error list.
        EXPECT_TRUE(parse.errors.empty()) << parse.errors.front();
        menus.insert(menus.end(), parse.menus.begin(), parse.menus.end());
    }
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].name, "VORLEX20");
    std::vector<Popup> found;
    for (const MenuTemplateItem& popup : menus[0].items) {
        EXPECT_EQ(popup.kind, MenuTemplateItem::Kind::Popup) << popup.text;
        EXPECT_EQ(popup.state, 0) << popup.text;
        Popup shown{popup.text, {}};
        for (const MenuTemplateItem& item : popup.items) {
            EXPECT_EQ(item.state, 0) << item.text;
            // A nested popup would become a single line here and lose its own items, so it has to
            // fail.
            EXPECT_NE(item.kind, MenuTemplateItem::Kind::Popup) << item.text;
            shown.lines.push_back({item.id, item.text});
        }
        found.push_back(shown);
    }
    EXPECT_EQ(found, expected);
}

TEST(Vorlex20Menus, TheAcceleratorTableGivesF1AsCommand900AndNothingElse)
{
    std::vector<std::string_view> texts(resources::vorlex20_accelerator_texts().begin(),
                                        resources::vorlex20_accelerator_texts().end());
    // This must come before load_accelerators, which is given only a name and finds the table
    // among the texts loaded here.
    EXPECT_TRUE(load_accelerator_resources(texts).empty());
    AcceleratorTable table = load_accelerators("Accelerators");
    ASSERT_EQ(table.entries.size(), 1u);
    const Accelerator& f1 = table.entries[0];
    EXPECT_TRUE(f1.virtual_key);
    EXPECT_EQ(f1.key, key::f1);
    EXPECT_FALSE(f1.shift || f1.control || f1.alt);
    EXPECT_EQ(f1.command, 900);
}
