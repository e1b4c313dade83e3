#pragma once

#include "platform/files/file.h"
#include "platform/files/internal/host_descriptor.h"

#include <string>

namespace platform {

// Makes a File of a host descriptor that the layer opened itself, and lets
// the layer reach the descriptor of a File again.
class FileFromDescriptor {
public:
    static File adopt(HostDescriptor descriptor, std::string dos_path, std::string host_path, OpenMode mode);
    // -1 when the handle is closed.
    static int descriptor_of(const File& file);
    // Empty for a file without a name.
    static const std::string& host_path_of(const File& file);
};

}
