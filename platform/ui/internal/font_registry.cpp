#include "platform/ui/internal/font_registry.h"

#include <map>

namespace platform::ui {

namespace {

struct Fonts {
    std::map<std::uint32_t, QFont> fonts;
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
    auto& registry = fonts();
    std::uint32_t value = ++registry.last;
    registry.fonts[value] = font;
    return FontHandle{value};
}

std::optional<QFont> font_of(FontHandle font)
{
    auto& registry = fonts();
    auto found = registry.fonts.find(font.value);
    if (found == registry.fonts.end())
        return std::nullopt;
    return found->second;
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
