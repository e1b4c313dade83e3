#pragma once

#include <cstddef>
#include <string.h>
#include <type_traits>

namespace platform {

// The one way secret memory is cleared: a write of zeros the compiler may not drop.
inline void wipe_bytes(void* bytes, std::size_t count)
{
    if (count > 0)
        explicit_bzero(bytes, count);
}

// Key material of a fixed size (a key schedule, a key state), zeroed when
// cleared, destroyed or moved from. Not copyable: every copy would be one
// more to clear.
template<typename T>
    requires std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>
class Secret {
public:
    Secret() = default;
    ~Secret() { clear(); }
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
    Secret(Secret&& other) noexcept : m_value(other.m_value) { other.clear(); }
    // The old value is overwritten whole by the new one.
    Secret& operator=(Secret&& other) noexcept
    {
        if (this != &other) {
            m_value = other.m_value;
            other.clear();
        }
        return *this;
    }

    T& value() { return m_value; }
    const T& value() const { return m_value; }
    T& operator*() { return m_value; }
    const T& operator*() const { return m_value; }
    T* operator->() { return &m_value; }
    const T* operator->() const { return &m_value; }

    // Every byte of the value becomes zero.
    void clear() { wipe_bytes(&m_value, sizeof m_value); }

private:
    T m_value {};
};

}
