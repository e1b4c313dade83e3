#pragma once

#include "platform/files/file.h"
#include "platform/files/internal/host_descriptor.h"

#include <string>

namespace platform {

// Makes a File of a host descriptor that the layer opened itself.
class FileFromDescriptor {
public:
    static File adopt(HostDescriptor descriptor, std::string dos_path, std::string host_path, OpenMode mode);
};

}
