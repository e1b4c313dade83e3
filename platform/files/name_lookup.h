#pragma once

// How a DOS path finds its host files. A name a person types on the desktop
// is found as DOS finds it, ignoring case; a name given to the console, or
// one that comes from an archive, is exact, as every Linux program takes it.
namespace platform {

enum class NameLookup { IgnoringCase, Exact };

// The lookup of the calling thread's DOS paths: IgnoringCase unless an
// ExactNames lives on this thread.
NameLookup current_name_lookup();

// While it lives, the calling thread's DOS paths name their host files
// exactly: a name that differs only in case is another file, found or
// created as itself.
class ExactNames {
public:
    ExactNames();
    ~ExactNames();
    ExactNames(const ExactNames&) = delete;
    ExactNames& operator=(const ExactNames&) = delete;

private:
    NameLookup m_previous;
};

}
