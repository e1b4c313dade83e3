/*
 * Opens the about dialog against a source of system figures with fixed values and compares the
 * texts it shows. A test sets fields of FixedFigures and installs its address with
 * set_system_figures; open_and_read then registers a handler, runs the modal dialog and returns
 * copies of the texts. One test installs no source and so sees what the platform layer itself
 * reports. The last test compares the pixels of the two icons and tries Escape and Enter.
 */
#include "dialogs/about_dialog.h"

#include "dialogs/about_dialog_controls.h"
#include "dialogs/system_figures.h"
#include "platform/files/system_info.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/support/window_image.h"

using namespace dialog_test;
namespace id = dialogs::about_dialog_id;
namespace flag = platform::windows_flag;

namespace {

class FixedFigures : public dialogs::SystemFigures {
public:
    std::uint16_t windows_version() override { return version; }
    std::uint32_t windows_flags() override { return flags; }
    std::uint16_t dos_version() override { return dos; }
    std::uint64_t free_memory_bytes() override { return memory; }
    dialogs::HeapSpace heap_space(std::string_view module) override
    {
        // Keeps the names in the order they are asked, as copies, since a string_view does not own
        // its text.
        modules_asked.emplace_back(module);
        return module == "USER" ? user : module == "GDI" ? gdi : dialogs::HeapSpace {};
    }

    // The low byte is the major version and the high byte the minor one: 0x0A03 gives 3 and 10,
    // shown as 3.10. The DOS value works the same way, 0x1606 giving 6 and 22.
    std::uint16_t version = 0x0A03;
    std::uint32_t flags = flag::protected_mode | flag::enhanced_mode | flag::cpu_80486;
    std::uint16_t dos = 0x1606;
    std::uint64_t memory = 1 << 20;
    dialogs::HeapSpace user { 70, 100 };
    // The dialog shows the lower of the two heaps' percentages: 70 of 100 and 55 of 100 give 55%.
    dialogs::HeapSpace gdi { 55, 100 };
    std::vector<std::string> modules_asked;
};

struct Shown {
    std::string windows_version;
    std::string mode;
    std::string dos_version;
    std::string processor;
    std::string memory;
    std::string resources;
};

class AboutDialogTest : public DialogFixture {
protected:
    void TearDown() override
    {
        // The source is a local of the test body, so its address must not stay installed for the
        // next test.
        dialogs::set_system_figures(nullptr);
        DialogFixture::TearDown();
    }

    // Opens the dialog, notes what its system fields show and closes it with OK.
    Shown open_and_read()
    {
        Shown shown;
        // The handler has to be registered first, because dialog_box returns only after the dialog
        // is closed; the texts are read while its window still exists.
        harness.expect_dialog(id::template_number, [&shown](UiHarness& h, WindowHandle dialog) {
            shown = { h.text(dialog, id::windows_version), h.text(dialog, id::windows_mode),
                      h.text(dialog, id::dos_version), h.text(dialog, id::processor),
                      h.text(dialog, id::free_memory), h.text(dialog, id::free_resources) };
            h.click(dialog, id::ok);
        });
        EXPECT_EQ(dialog_box(id::template_number, {}, dialogs::ABOUTDLGPROC), 0);
        expect_no_failures();
        return shown;
    }
};

}

TEST_F(AboutDialogTest, ShowsTheFiguresOfTheSystemSource)
{
    FixedFigures figures;
    dialogs::set_system_figures(&figures);
    Shown shown = open_and_read();
    EXPECT_EQ(shown.windows_version, "MS Windows 3.10");
    EXPECT_EQ(shown.mode, "Erweiterter Modus");
    EXPECT_EQ(shown.dos_version, "MS DOS 6.22");
    EXPECT_EQ(shown.processor, "CPU 80486");
    EXPECT_EQ(shown.memory, "Freier Speicher 1024 KB");
    EXPECT_EQ(shown.resources, "Freie Ressourcen 55%");
    EXPECT_EQ(figures.modules_asked, (std::vector<std::string> { "USER", "GDI" }));
}

TEST_F(AboutDialogTest, ModeAndProcessorFollowTheFlagsInTheirOrder)
{
    struct Case {
        std::uint32_t flags;
        const char* mode;
        const char* processor;
    };
    // Enhanced mode wins over standard mode, and with neither flag the mode is real. Without a
    // processor flag the text falls back to the 8086.
    const Case cases[] = {
        { flag::enhanced_mode | flag::standard_mode | flag::cpu_80386, "Erweiterter Modus", "CPU 80386" },
        { flag::standard_mode | flag::cpu_80286, "Standard Modus", "CPU 80286" },
        { 0, "Real Modus", "CPU 8086" },
        { flag::cpu_8086, "Real Modus", "CPU 8086" },
        // The 80186 flag is tested first, the 80486 flag last.
        { flag::cpu_80186 | flag::cpu_80486, "Real Modus", "CPU 80186" },
        { flag::cpu_80286 | flag::cpu_80486, "Real Modus", "CPU 80286" },
    };
    FixedFigures figures;
    dialogs::set_system_figures(&figures);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        figures.flags = c.flags;
        Shown shown = open_and_read();
        EXPECT_EQ(shown.mode, c.mode);
        EXPECT_EQ(shown.processor, c.processor);
    }
}

TEST_F(AboutDialogTest, VersionsMemoryAndResourcesAreFormattedAndTruncated)
{
    struct Case {
        std::uint16_t windows;
        std::uint16_t dos;
        std::uint64_t memory;
        dialogs::HeapSpace user;
        dialogs::HeapSpace gdi;
        const char* windows_text;
        const char* dos_text;
        const char* memory_text;
        const char* resources_text;
    };
    // The first row has 1049599 bytes, which divided by 1024 gives 1024 and drops the rest; 2 of 3
    // gives 66%, below the 99% of the other heap. The last row's 8589934592 bytes give 8388608 KB,
    // and its GDI heap with nothing free brings the result to 0%.
    const Case cases[] = {
        { 0x0003, 0x0005, (1 << 20) + 1023, { 2, 3 }, { 99, 100 }, "MS Windows 3.0", "MS DOS 5.0",
          "Freier Speicher 1024 KB", "Freie Ressourcen 66%" },
        { 0x0A03, 0x1606, 1023, { 100, 100 }, { 100, 100 }, "MS Windows 3.10", "MS DOS 6.22", "Freier Speicher 0 KB",
          "Freie Ressourcen 100%" },
        // Memory beyond 4 GByte is not wrapped.
        { 0x0A03, 0x0005, std::uint64_t(8) << 30, { 0xFFFE, 0xFFFF }, { 0, 0xFFFF }, "MS Windows 3.10", "MS DOS 5.0",
          "Freier Speicher 8388608 KB", "Freie Ressourcen 0%" },
    };
    FixedFigures figures;
    dialogs::set_system_figures(&figures);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memory_text);
        figures.version = c.windows;
        figures.dos = c.dos;
        figures.memory = c.memory;
        figures.user = c.user;
        figures.gdi = c.gdi;
        Shown shown = open_and_read();
        EXPECT_EQ(shown.windows_version, c.windows_text);
        EXPECT_EQ(shown.dos_version, c.dos_text);
        EXPECT_EQ(shown.memory, c.memory_text);
        EXPECT_EQ(shown.resources, c.resources_text);
    }
}

TEST_F(AboutDialogTest, TheLayerReportsWindows310EnhancedOnAn80486AndItsOwnTables)
{
    Shown shown = open_and_read();
    EXPECT_EQ(shown.windows_version, "MS Windows 3.10");
    EXPECT_EQ(shown.mode, "Erweiterter Modus");
    EXPECT_EQ(shown.processor, "CPU 80486");
    EXPECT_EQ(shown.dos_version, "MS DOS 5.0");
    // The amount depends on the machine, so only the words around it are fixed. The prefix is 16
    // characters long, so the number begins at index 16, and stoull stops at the blank before KB.
    ASSERT_TRUE(shown.memory.starts_with("Freier Speicher ") && shown.memory.ends_with(" KB")) << shown.memory;
    EXPECT_GT(std::stoull(shown.memory.substr(16)), 0u);
    // A handful of windows and fonts against 65535 entries each.
    EXPECT_EQ(shown.resources, "Freie Ressourcen 99%");
}

// The icon's opaque pixels appear where the template puts it.
bool shows_icon(WindowHandle dialog, Point at_units, const char* name)
{
    auto png = resources::vorlex20_picture(name);
    if (!png)
        return false;
    QImage icon = QImage::fromData(reinterpret_cast<const uchar*>(png->data()), int(png->size()), "PNG")
                      .convertToFormat(QImage::Format_ARGB32);
    QImage shown = platform::ui::testing::window_image(dialog).convertToFormat(QImage::Format_ARGB32);
    // Only the left and top edges are used; the rectangle turns a point in dialog units into
    // pixels.
    Rect place = map_dialog_rect(dialog, Rect { at_units.x, at_units.y, at_units.x + 1, at_units.y + 1 });
    int compared = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            // Pixels that are not fully opaque let the background through and cannot be compared.
            if (qAlpha(icon.pixel(x, y)) != 255)
                continue;
            if (shown.pixel(place.left + x, place.top + y) != icon.pixel(x, y))
                return false;
            ++compared;
        }
    }
    // An icon without an opaque pixel would otherwise pass with nothing compared.
    return compared > 0;
}

TEST_F(AboutDialogTest, OnlyOkClosesTheDialogAndBothIconsAreDrawn)
{
    FixedFigures figures;
    dialogs::set_system_figures(&figures);
    // These start as false, so the test also fails if the handler never runs.
    bool open_after_escape = false;
    bool program_icon = false;
    bool second_icon = false;
    harness.expect_dialog(id::template_number, [&](UiHarness& h, WindowHandle dialog) {
        h.press_key(key::escape);
        open_after_escape = h.find_window_by_template(id::template_number) == dialog;
        program_icon = shows_icon(dialog, Point { 10, 8 }, "VORLEX20");
        second_icon = shows_icon(dialog, Point { 135, 8 }, "D");
        h.press_key(key::enter);
    });
    EXPECT_EQ(dialog_box(id::template_number, {}, dialogs::ABOUTDLGPROC), 0);
    EXPECT_TRUE(open_after_escape);
    EXPECT_TRUE(program_icon);
    EXPECT_TRUE(second_icon);
    expect_no_failures();
}
