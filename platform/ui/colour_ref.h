/*
 * Packs a colour into one number, takes it apart again and names some fixed colours, all usable in
 * constant expressions.
 */
#pragma once

#include <cstdint>

// Colours as the old platform packs them: 0x00BBGGRR.
namespace platform::ui {

using ColourRef = std::uint32_t;

constexpr ColourRef rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    // Red lands in the low byte, the reverse of the usual web notation: rgb(1, 2, 3) gives
    // 0x030201, and the top byte stays 0.
    return ColourRef(red) | (ColourRef(green) << 8) | (ColourRef(blue) << 16);
}

constexpr std::uint8_t red_of(ColourRef colour) { return colour & 0xFF; }
constexpr std::uint8_t green_of(ColourRef colour) { return (colour >> 8) & 0xFF; }
constexpr std::uint8_t blue_of(ColourRef colour) { return (colour >> 16) & 0xFF; }

namespace colours {
constexpr ColourRef black = rgb(0, 0, 0);
constexpr ColourRef white = rgb(255, 255, 255);
constexpr ColourRef light_grey = rgb(192, 192, 192);
constexpr ColourRef grey = rgb(128, 128, 128);
constexpr ColourRef dark_grey = rgb(64, 64, 64);
constexpr ColourRef red = rgb(255, 0, 0);
constexpr ColourRef blue = rgb(0, 0, 255);
}

}
