#pragma once

// The system's time-zone rules for localtime_r.
namespace platform {

// Makes the C library take the time-zone rules (TZ, else /etc/localtime)
// when they have not been taken yet or TZ has changed since. glibc's tzset
// looks at /etc/localtime again on every call while TZ is unset, which an
// extraction would otherwise pay for every member.
void load_time_zone();

}
