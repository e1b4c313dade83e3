/*
 * Reads dialog templates from UTF-8 text and keeps them in one process-wide table by number.
 * DialogReader starts an empty template when a block opens, fills it line by line and adds it to
 * the result when the block ends, while problems are gathered as error texts. Style words are
 * turned into bits through tables chosen by the control's class. Loading stores the templates it
 * could read and returns the errors, after which the dialog manager finds a template by its
 * number.
 */
#include "platform/ui/dialog_template.h"

#include "platform/ui/internal/resource_text_reader.h"

#include "platform/ui/controls/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/text_and_time/charset.h"
#include "platform/ui/window_system.h"

#include <cctype>
#include <charconv>
#include <map>
#include <optional>

namespace platform::ui {

namespace {

using StyleWords = std::map<std::string_view, std::uint32_t>;

// Words that apply to any window, whatever its class. The tables hold views of string literals,
// which last as long as the program, so no text is copied.
const StyleWords& window_words()
{
    static const StyleWords words = {
        {"popup", style::popup},         {"child", style::child},
        {"caption", style::caption},     {"system-menu", style::system_menu},
        {"modal-frame", style::modal_frame}, {"visible", style::visible},
        {"disabled", style::disabled},   {"border", style::border},
        {"minimize-box", style::minimize_box}, {"tabstop", style::tab_stop},
        {"group", style::group},         {"vscroll", style::vertical_scroll},
        {"hscroll", style::horizontal_scroll},
    };
    return words;
}

const StyleWords& static_words()
{
    static const StyleWords words = {
        {"left", static_style::left},   {"center", static_style::center},
        {"right", static_style::right}, {"simple", static_style::simple},
        {"icon", static_style::icon},
        {"left-no-wrap", static_style::left_no_word_wrap}, {"no-prefix", static_style::no_prefix},
        {"black-frame", static_style::black_frame}, {"grey-frame", static_style::grey_frame},
        {"white-frame", static_style::white_frame}, {"black-rect", static_style::black_rectangle},
        {"grey-rect", static_style::grey_rectangle}, {"white-rect", static_style::white_rectangle},
    };
    return words;
}

const StyleWords& button_words()
{
    static const StyleWords words = {
        {"push", button_style::push},          {"default", button_style::default_push},
        {"checkbox", button_style::check_box}, {"auto-checkbox", button_style::auto_check_box},
        {"radio", button_style::radio},        {"auto-radio", button_style::auto_radio},
        {"3state", button_style::three_state}, {"auto-3state", button_style::auto_three_state},
        {"group-box", button_style::group_box}, {"left-text", button_style::left_text},
        {"bitmap-only", button_style::bitmap_only},
    };
    return words;
}

const StyleWords& edit_words()
{
    static const StyleWords words = {
        {"left", edit_style::left},           {"center", edit_style::center},
        {"right", edit_style::right},         {"multiline", edit_style::multiline},
        {"uppercase", edit_style::upper_case}, {"lowercase", edit_style::lower_case},
        {"password", edit_style::password},   {"auto-hscroll", edit_style::auto_horizontal_scroll},
        {"oem-convert", edit_style::oem_convert}, {"read-only", edit_style::read_only},
    };
    return words;
}

const StyleWords& list_words()
{
    static const StyleWords words = {
        {"notify", list_style::notify},     {"sort", list_style::sort},
        {"multiple", list_style::multiple_selection}, {"extended", list_style::extended_selection},
        {"no-integral-height", list_style::no_integral_height}, {"use-tabstops", list_style::use_tab_stops},
        {"has-strings", list_style::has_strings},
    };
    return words;
}

const StyleWords& shade_words()
{
    static const StyleWords words = {
        {"frame", shade_style::group},        {"raised-frame", shade_style::raised_group},
        {"hdip", shade_style::horizontal_dip}, {"vdip", shade_style::vertical_dip},
        {"hbump", shade_style::horizontal_bump}, {"vbump", shade_style::vertical_bump},
    };
    return words;
}

// Compares without regard to case. The casts to unsigned char are needed because std::tolower is
// undefined for negative values, which a plain char can hold for non-ASCII letters.
bool same_name(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Several classes share a table: both static classes one, and the four button classes another. A
// null result means that the class has no words of its own, and styles_of then accepts only window
// words and hexadecimal numbers.
const StyleWords* class_words(std::string_view class_name)
{
    if (same_name(class_name, control_class::static_text) || same_name(class_name, control_class::bor_static))
        return &static_words();
    if (same_name(class_name, control_class::button) || same_name(class_name, control_class::bitmap_button)
        || same_name(class_name, control_class::check_box) || same_name(class_name, control_class::radio_button))
        return &button_words();
    if (same_name(class_name, control_class::edit))
        return &edit_words();
    if (same_name(class_name, control_class::list_box))
        return &list_words();
    if (same_name(class_name, control_class::shade))
        return &shade_words();
    return nullptr;
}

// Combines the words from the given index into one set of bits; no words give 0. The first unknown
// word stops the work, sets the error and yields no value, so a partial style is never returned.
std::optional<std::uint32_t> styles_of(const std::vector<TextWord>& words, std::size_t from, const StyleWords* words_of_class,
                                       std::string& error)
{
    std::uint32_t result = 0;
    for (std::size_t i = from; i < words.size(); ++i) {
        const std::string& word = words[i].text;
        // The class table is asked before the general one, so that a word found in both would have
        // the class's meaning. The same word can differ by class: "left" is looked up separately
        // for static and edit controls.
        if (words_of_class) {
            auto found = words_of_class->find(word);
            if (found != words_of_class->end()) {
                result |= found->second;
                continue;
            }
        }
        auto found = window_words().find(word);
        if (found != window_words().end()) {
            result |= found->second;
            continue;
        }
        if (word.starts_with("0x")) {
            std::uint32_t value = 0;
            auto [rest, failure] = std::from_chars(word.data() + 2, word.data() + word.size(), value, 16);
            // The number must fill the rest of the word and fit in 32 bits. "0x50" adds the bits
            // 0x50, while "0x", "0x5g" and a nine-digit number such as "0x100000000" are reported
            // as unknown styles.
            if (failure == std::errc() && rest == word.data() + word.size()) {
                result |= value;
                continue;
            }
        }
        error = "unknown style \"" + word + "\"";
        return std::nullopt;
    }
    return result;
}

class DialogReader : public ResourceTextReader {
public:
    DialogReader() : ResourceTextReader("dialog", "a dialog") {}

    // The result is moved out of the reader, so a reader serves for one text;
    // parse_dialog_templates makes a new one for each call.
    TemplateParse parse(std::string_view utf8_text)
    {
        m_parse.errors = read(utf8_text);
        return std::move(m_parse);
    }

private:
    std::optional<std::string> open_block(const std::vector<TextWord>& words) override
    {
        // The keyword itself is the first word, so a valid opening line has exactly two.
        auto number = words.size() == 2 ? whole_number(words[1]) : std::nullopt;
        if (!number) {
            fail("dialog needs one number");
            return std::nullopt;
        }
        // Starting from an empty template keeps captions, controls and styles of the previous
        // dialog out of this one.
        m_dialog = DialogTemplate{};
        m_dialog.number = *number;
        return std::to_string(*number);
    }

    bool read_end() override
    {
        m_parse.dialogs.push_back(std::move(m_dialog));
        return true;
    }

    // True means that the line was recognised, even if the helper then reported a bad value
    // through fail. False covers an unknown keyword and also a known one in the wrong form, such
    // as a caption without quotes or a size with one number.
    bool read_line(const std::string& keyword, const std::vector<TextWord>& words) override
    {
        if (keyword == "caption" && words.size() == 2 && words[1].quoted)
            read_caption(words[1]);
        else if (keyword == "class" && words.size() == 2)
            m_dialog.class_name = words[1].text;
        else if ((keyword == "at" || keyword == "size") && words.size() == 3)
            read_place(keyword, words);
        else if (keyword == "style")
            read_style(words);
        else if (keyword == "font" && words.size() == 3 && words[1].quoted)
            read_font(words);
        else if (keyword == "control")
            read_control(words);
        else if (keyword == "label")
            read_label(words);
        else
            return false;
        return true;
    }

    void read_caption(const TextWord& word)
    {
        std::string error;
        // The file is UTF-8 but window texts are ANSI, so the conversion can fail for a character
        // the character set lacks. The caption is then left as it was.
        if (auto text = ansi_word(word, error))
            m_dialog.caption = *text;
        else
            fail(error);
    }

    // Both pairs stay in dialog units; they become pixels only when the dialog is created.
    void read_place(const std::string& keyword, const std::vector<TextWord>& words)
    {
        auto a = whole_number(words[1]);
        auto b = whole_number(words[2]);
        if (!a || !b)
            fail(keyword + " needs two numbers");
        else if (keyword == "at")
            m_dialog.position = Point{*a, *b};
        else
            m_dialog.size = Size{*a, *b};
    }

    void read_style(const std::vector<TextWord>& words)
    {
        std::string error;
        // The words after the keyword are read without a class table, so only window words and
        // hexadecimal numbers are allowed. A second style line replaces the first instead of
        // adding to it.
        if (auto value = styles_of(words, 1, nullptr, error))
            m_dialog.style = *value;
        else
            fail(error);
    }

    void read_font(const std::vector<TextWord>& words)
    {
        auto size = whole_number(words[2]);
        if (!size)
            return fail("font needs a name and a size");
        m_dialog.font_name = words[1].text;
        m_dialog.font_size = *size;
    }

    void read_control(const std::vector<TextWord>& words)
    {
        // Words 0 to 7 are the keyword, id, class, four numbers and the text; styles are optional
        // and start at word 8. The text must be quoted even when it is empty.
        if (words.size() < 8 || !words[7].quoted)
            return fail("control needs: id class x y width height \"text\" [styles]");
        auto id = whole_number(words[1]);
        auto x = whole_number(words[3]);
        auto y = whole_number(words[4]);
        auto width = whole_number(words[5]);
        auto height = whole_number(words[6]);
        if (!id || !x || !y || !width || !height)
            return fail("control needs numbers for id and place");
        ControlTemplate control;
        control.id = *id;
        control.class_name = words[2].text;
        // The file gives a width and a height but the template keeps corners: 10 20 50 14 becomes
        // (10, 20, 60, 34).
        control.units = Rect{*x, *y, *x + *width, *y + *height};
        std::string error;
        auto text = ansi_word(words[7], error);
        // Styles are read only if the text was converted, so the shared error string holds the
        // first problem found. In either case the control is left out of the dialog as a whole.
        auto styles = text ? styles_of(words, 8, class_words(control.class_name), error) : std::nullopt;
        if (!text || !styles)
            return fail(error);
        control.text = *text;
        control.style = *styles;
        // The order of the lines is kept, and the dialog manager creates the controls in that
        // order.
        m_dialog.controls.push_back(std::move(control));
    }

    // Labels are kept apart from the controls and joined to them by id when the dialog is created,
    // so a label line may come before its control. A repeated id replaces the earlier label.
    void read_label(const std::vector<TextWord>& words)
    {
        auto id = words.size() == 3 && words[2].quoted ? whole_number(words[1]) : std::nullopt;
        if (!id)
            return fail("label needs: id \"text\"");
        std::string error;
        auto text = ansi_word(words[2], error);
        if (!text)
            return fail(error);
        m_dialog.labels[*id] = *text;
    }

    // Gathers the finished dialogs until parse hands them over together with the errors.
    TemplateParse m_parse;
    DialogTemplate m_dialog;    // the dialog being read
};

// Created on first use, so that it is ready even for a call made while other static objects are
// being set up.
std::map<int, DialogTemplate>& store()
{
    static std::map<int, DialogTemplate> templates;
    return templates;
}

}

TemplateParse parse_dialog_templates(std::string_view utf8_text)
{
    DialogReader reader;
    return reader.parse(utf8_text);
}

// The pointer stays valid while other templates are added, because a std::map does not move its
// elements. Storing the same number again changes the template it points to. An unknown number
// gives null.
const DialogTemplate* find_dialog_template(int number)
{
    auto found = store().find(number);
    return found == store().end() ? nullptr : &found->second;
}

void store_dialog_template(DialogTemplate dialog)
{
    // The number is copied first, because the template is moved from in the next statement.
    int number = dialog.number;
    store()[number] = std::move(dialog);
}

// An error in one text does not stop the rest: the dialogs delivered by each parse are stored
// whether or not it reported errors. Texts are taken in order, so a later dialog with the same
// number replaces an earlier one.
std::vector<std::string> load_dialog_templates(const std::vector<std::string_view>& texts)
{
    std::vector<std::string> errors;
    for (std::string_view text : texts) {
        TemplateParse parse = parse_dialog_templates(text);
        for (auto& error : parse.errors)
            errors.push_back(std::move(error));
        for (auto& dialog : parse.dialogs)
            store_dialog_template(std::move(dialog));
    }
    return errors;
}

// The numbers come in ascending order, the order in which the map keeps its keys.
std::vector<int> dialog_template_numbers()
{
    std::vector<int> numbers;
    for (const auto& [number, dialog] : store())
        numbers.push_back(number);
    return numbers;
}

}
