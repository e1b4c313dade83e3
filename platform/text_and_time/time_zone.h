#pragma once

// The system's time-zone rules for localtime_r.
namespace platform {

// Makes the C library take the time-zone rules: those TZ names whenever it
// is set (glibc then reads nothing while TZ stays the same), else those of
// /etc/localtime, taken once while TZ stays unset. glibc's tzset looks at
// /etc/localtime again on every call while TZ is unset, which an extraction
// would otherwise pay for every member. The program's only caller of tzset.
void load_time_zone();

}
