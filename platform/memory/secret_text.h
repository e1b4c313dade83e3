#pragma once

#include "platform/memory/secret.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// A password as text in one of the program's 8-bit character sets. Its bytes
// live in one buffer of its own: growing copies them into a larger one and
// wipes the old, so no copy is left behind; clearing, replacing, moving from
// and destroying wipe what is no longer held.
class SecretText {
public:
    SecretText() = default;
    explicit SecretText(std::string_view text) { assign(text); }
    ~SecretText() { release(); }
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    // The buffer changes hands; the bytes are not copied.
    SecretText(SecretText&& other) noexcept
        : m_bytes(std::move(other.m_bytes)), m_size(other.m_size), m_capacity(other.m_capacity)
    {
        other.m_size = 0;
        other.m_capacity = 0;
    }
    SecretText& operator=(SecretText&& other) noexcept
    {
        if (this != &other) {
            release();
            m_bytes = std::move(other.m_bytes);
            m_size = other.m_size;
            m_capacity = other.m_capacity;
            other.m_size = 0;
            other.m_capacity = 0;
        }
        return *this;
    }

    // The text of a string that held it; the string's whole buffer is wiped and left empty.
    static SecretText taken_from(std::string&& text)
    {
        SecretText secret(text);
        text.resize(text.capacity());
        wipe_bytes(text.data(), text.size());
        text.clear();
        return secret;
    }

    // The old text is wiped where the new one does not cover it. `text` may lie in this one.
    void assign(std::string_view text)
    {
        if (text.size() > m_capacity) {
            move_to_larger_buffer(std::max(text.size(), smallest_capacity), 0, text);
            m_size = text.size();
            return;
        }
        if (!text.empty())
            std::memmove(m_bytes.get(), text.data(), text.size());
        if (m_size > text.size())
            wipe_bytes(m_bytes.get() + text.size(), m_size - text.size());
        m_size = text.size();
    }

    // `text` may lie in this one.
    void append(std::string_view text)
    {
        std::size_t size = m_size + text.size();
        if (size > m_capacity) {
            move_to_larger_buffer(std::max({ size, 2 * m_capacity, smallest_capacity }), m_size, text);
        } else if (!text.empty()) {
            std::memmove(m_bytes.get() + m_size, text.data(), text.size());
        }
        m_size = size;
    }

    void push_back(char c) { append(std::string_view(&c, 1)); }

    // Wipes the text and empties it; the buffer is kept for the next one.
    void clear()
    {
        wipe_bytes(m_bytes.get(), m_size);
        m_size = 0;
    }

    std::string_view text() const { return { m_bytes.get(), m_size }; }
    const char* data() const { return m_bytes.get(); }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    char operator[](std::size_t index) const { return m_bytes[index]; }

    friend bool operator==(const SecretText& a, const SecretText& b) { return a.text() == b.text(); }
    friend bool operator==(const SecretText& a, std::string_view b) { return a.text() == b; }

private:
    static constexpr std::size_t smallest_capacity = 16;

    // A buffer of `capacity` bytes takes the first `kept` bytes of the text, then `tail`;
    // the old buffer is wiped only after, as `tail` may lie in it.
    void move_to_larger_buffer(std::size_t capacity, std::size_t kept, std::string_view tail)
    {
        auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
        if (kept > 0)
            std::memcpy(bytes.get(), m_bytes.get(), kept);
        if (!tail.empty())
            std::memcpy(bytes.get() + kept, tail.data(), tail.size());
        release();
        m_bytes = std::move(bytes);
        m_capacity = capacity;
    }

    void release()
    {
        wipe_bytes(m_bytes.get(), m_capacity);
        m_bytes.reset();
        m_size = 0;
        m_capacity = 0;
    }

    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

}
