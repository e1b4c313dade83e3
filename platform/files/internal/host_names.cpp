/*
 * Converts single name components between the host's UTF-8 and the DOS code page and joins host
 * paths. A host name gets a DOS form only when the way back yields the same bytes, since a lookup
 * by that form must lead to the same file again. oem_name_or_placeholder gives up this guarantee
 * and works character by character when the whole name fails.
 */
#include "platform/files/internal/host_names.h"

#include "platform/text_and_time/charset.h"

#include <algorithm>

namespace platform {

namespace {

bool is_plain_ascii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool holds_dos_separator(std::string_view text)
{
    return text.find_first_of("\\:") != std::string_view::npos;
}

// Length of the UTF-8 sequence that starts at `text`, or 0 when it is not a valid one.
std::size_t utf8_sequence_length(std::string_view text)
{
    auto lead = static_cast<unsigned char>(text[0]);
    // The lead byte's top bits give the length: 0xC3 shifted right by 5 is 0x6, so two bytes; a
    // stray continuation byte such as 0x80 matches none and gives 0.
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

std::optional<std::string> round_trip_oem(std::string_view host_text)
{
    auto oem = utf8_to_oem(host_text);
    if (!oem || oem_to_utf8(*oem) != host_text)
        return std::nullopt;
    return oem;
}

}

std::optional<std::string> host_name_of(std::string_view oem_component)
{
    // The length 5 is spelled out because the literal would otherwise end at its NUL.
    if (oem_component.empty() || oem_component.find_first_of(std::string_view("/:*?\0", 5)) != std::string_view::npos)
        return std::nullopt;
    if (oem_component.find('\\') != std::string_view::npos)
        return std::nullopt;
    return oem_to_utf8(oem_component);
}

std::optional<std::string> oem_name_of(std::string_view host_name)
{
    if (host_name.empty() || holds_dos_separator(host_name))
        return std::nullopt;
    if (is_plain_ascii(host_name))
        return std::string(host_name);
    return round_trip_oem(host_name);
}

std::string oem_name_or_placeholder(std::string_view host_name)
{
    if (auto exact = oem_name_of(host_name))
        return *exact;
    std::string result;
    std::size_t at = 0;
    while (at < host_name.size()) {
        std::size_t length = utf8_sequence_length(host_name.substr(at));
        // An invalid byte becomes one "?" and the scan moves on by one byte, so "a", 0xFF, "b"
        // gives "a?b".
        if (length == 0) {
            result += '?';
            ++at;
            continue;
        }
        auto character = host_name.substr(at, length);
        auto oem = holds_dos_separator(character) ? std::nullopt : round_trip_oem(character);
        result += oem ? *oem : std::string("?");
        at += length;
    }
    return result;
}

std::string join_host_path(std::string_view directory, std::string_view name)
{
    std::string result(directory);
    if (result.empty() || result.back() != '/')
        result += '/';
    result += name;
    return result;
}

}
