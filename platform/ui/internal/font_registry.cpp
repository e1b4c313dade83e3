/*
 * Keeps the fonts behind the numeric font handles in one table for the whole process. Registering
 * stores a font under a new number, font_of() hands out a copy, and deletion removes the entry. A
 * fixed cell width is stored with the font and applied at its first lookup.
 */
#include "platform/ui/internal/font_registry.h"

#include <QFontMetricsF>

#include <map>

namespace platform::ui {

namespace {

struct Entry {
    QFont font;
    int cell_width = 0;   // still to be applied; 0 when done or not wanted
};

struct Fonts {
    std::map<std::uint32_t, Entry> fonts;
    // Raised before use, so the first font gets 1, and the number of a deleted font is not given
    // to the next one.
    std::uint32_t last = 0;
};

Fonts& fonts()
{
    static Fonts registry;
    return registry;
}

}

FontHandle register_font(const QFont& font)
{
    return register_fixed_cell_font(font, 0);
}

FontHandle register_fixed_cell_font(const QFont& font, int cell_width)
{
    auto& registry = fonts();
    std::uint32_t value = ++registry.last;
    registry.fonts[value] = Entry{font, cell_width};
    return FontHandle{value};
}

std::optional<QFont> font_of(FontHandle font)
{
    auto& registry = fonts();
    auto found = registry.fonts.find(font.value);
    if (found == registry.fonts.end())
        return std::nullopt;
    Entry& entry = found->second;
    if (entry.cell_width > 0) {
        qreal advance = QFontMetricsF(entry.font).horizontalAdvance(QLatin1Char('0'));
        // Spacing is added to each character: a cell of 8 and a "0" 7.25 wide give 0.75.
        entry.font.setLetterSpacing(QFont::AbsoluteSpacing, entry.cell_width - advance);
        // Done once only, as a second pass would measure the widened digit and set the spacing
        // back to 0.
        entry.cell_width = 0;
    }
    return entry.font;
}

bool delete_font(FontHandle font)
{
    if (font == dialog_font_handle())
        return false;
    return fonts().fonts.erase(font.value) > 0;
}

std::size_t font_count()
{
    return fonts().fonts.size();
}

QFont dialog_font()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

FontHandle dialog_font_handle()
{
    static FontHandle handle = register_font(dialog_font());
    return handle;
}

}
