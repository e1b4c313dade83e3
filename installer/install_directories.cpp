/*
 * Holds the one pair of directories, created empty on first use.
 */
#include "installer/install_directories.h"

namespace installer {

InstallDirectories& install_directories()
{
    static InstallDirectories directories;
    return directories;
}

}
