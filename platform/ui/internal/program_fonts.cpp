/*
 * Makes the two DejaVu families available to Qt and keeps their names for whoever builds fonts.
 * The outcome of the first real attempt is held in one static LoadedFonts, and later calls return
 * it without trying again.
 */
#include "platform/ui/internal/program_fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace platform::ui {

namespace {

struct LoadedFonts {
    bool attempted = false;
    bool complete = false;
    std::string proportional = "DejaVu Sans";
    std::string fixed_pitch = "DejaVu Sans Mono";
};

LoadedFonts& loaded()
{
    static LoadedFonts fonts;
    return fonts;
}

// Takes over the name Qt reports for the file; family keeps its earlier value when loading fails
// or the list is empty.
bool add_font_file(const char* path, std::string& family)
{
    int id = QFontDatabase::addApplicationFont(QString::fromUtf8(path));
    if (id < 0)
        return false;
    QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty())
        family = families.first().toStdString();
    return true;
}

}

bool load_program_fonts()
{
    LoadedFonts& fonts = loaded();
    if (fonts.attempted)
        return fonts.complete;
    // Qt's font database needs the application object. Leaving attempted unset here lets a later
    // call try again.
    if (!QGuiApplication::instance())
        return false;
    fonts.attempted = true;
    // The desktop's own font configuration usually knows them already; adding
    // the files again would only cost time at every start.
    if (QFontDatabase::hasFamily(QString::fromStdString(fonts.proportional))
        && QFontDatabase::hasFamily(QString::fromStdString(fonts.fixed_pitch))) {
        fonts.complete = true;
        return true;
    }
    bool proportional = add_font_file(dejavu_sans_file, fonts.proportional);
    bool fixed_pitch = add_font_file(dejavu_sans_mono_file, fonts.fixed_pitch);
    fonts.complete = proportional && fixed_pitch;
    return fonts.complete;
}

std::string proportional_family()
{
    return loaded().proportional;
}

std::string fixed_pitch_family()
{
    return loaded().fixed_pitch;
}

}
