/*
 * Passes the gallery request on to the template renderer under the program's name.
 */
#include "shell/gallery.h"

#include "platform/ui/template_gallery.h"

namespace shell {

int render_gallery(const std::string& host_directory)
{
    return platform::ui::render_template_gallery(host_directory, "vorlex20");
}

}
