/*
 * Parses the embedded string table on the first call and gives every caller that same object, so
 * an entry removed through one reference is gone for all.
 */
#include "resources/vorlex20/resources.h"

#include <string_view>

std::string_view vorlex20_string_table_text();

namespace resources {

platform::StringTable& vorlex20_strings()
{
    static platform::StringTable table = platform::StringTable::parse(vorlex20_string_table_text());
    return table;
}

}
