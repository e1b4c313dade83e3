/*
 * Carries either a value or a DosError in one variant; the implicit constructors let a function
 * return either directly.
 */
#pragma once

#include "platform/files/dos_error.h"

#include <utility>
#include <variant>

namespace platform {

// A value or the DOS error that prevented it.
template<typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_content(std::move(value)) {}
    // Even DosError::None makes a failed result here, since ok() looks at the stored type, not the
    // code.
    Result(DosError error) : m_content(error) {}

    bool ok() const { return std::holds_alternative<T>(m_content); }
    explicit operator bool() const { return ok(); }
    DosError error() const { return ok() ? DosError::None : std::get<DosError>(m_content); }

    // Throws std::bad_variant_access when an error is stored, so check ok() first.
    T& value() & { return std::get<T>(m_content); }
    const T& value() const& { return std::get<T>(m_content); }
    T&& value() && { return std::get<T>(std::move(m_content)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

private:
    std::variant<T, DosError> m_content;
};

}
