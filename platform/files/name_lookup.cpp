/*
 * Keeps the lookup mode per thread; each ExactNames restores the mode it found, so nested ones
 * unwind in order.
 */
#include "platform/files/name_lookup.h"

namespace platform {

namespace {
thread_local NameLookup lookup_of_this_thread = NameLookup::IgnoringCase;
}

NameLookup current_name_lookup() { return lookup_of_this_thread; }

ExactNames::ExactNames()
    : m_previous(lookup_of_this_thread)
{
    lookup_of_this_thread = NameLookup::Exact;
}

ExactNames::~ExactNames() { lookup_of_this_thread = m_previous; }

}
