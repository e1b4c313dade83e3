#pragma once

#include <unistd.h>
#include <utility>

namespace platform {

// Owns a host file descriptor and closes it on every path.
class HostDescriptor {
public:
    HostDescriptor() = default;
    explicit HostDescriptor(int descriptor) : m_descriptor(descriptor) {}
    ~HostDescriptor() { reset(); }
    HostDescriptor(HostDescriptor&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    HostDescriptor& operator=(HostDescriptor&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_descriptor = std::exchange(other.m_descriptor, -1);
        }
        return *this;
    }
    HostDescriptor(const HostDescriptor&) = delete;
    HostDescriptor& operator=(const HostDescriptor&) = delete;

    int get() const { return m_descriptor; }
    bool valid() const { return m_descriptor >= 0; }
    int release() { return std::exchange(m_descriptor, -1); }
    // The result of the host close: false when it reported an error.
    [[nodiscard]] bool close()
    {
        if (m_descriptor < 0)
            return true;
        return ::close(std::exchange(m_descriptor, -1)) == 0;
    }

private:
    void reset()
    {
        if (m_descriptor >= 0)
            ::close(std::exchange(m_descriptor, -1));
    }

    int m_descriptor = -1;
};

}
