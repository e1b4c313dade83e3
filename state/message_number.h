#pragma once

// The numbers of the messages and notices, named for what they say; the only
// place the numbers are written. The texts are in resources/vorlex20/strings.txt,
// the three built-in ones in messages.cpp. Unscoped, so that routines answering
// "0 or the message number" return a name as their int.
namespace state::message {

enum Number : int {
    // Messages, shown with show_message.
    password_missing = 1,
    passwords_differ = 2,
    open_failed = 3,
    create_failed = 4,
    delete_failed = 5,
    no_room = 6,
    date_time_query_failed = 7,
    attributes_query_failed = 8,
    set_attributes_failed = 9,
    write_failed = 10,
    invalid_header = 11,
    crc_mismatch = 12,
    read_failed = 13,
    input_name_missing = 14,
    output_name_missing = 15,
    unknown_archive_format = 16,
    list_allocation_failed = 17,
    wildcard_not_allowed = 18,
    no_temp_room = 19,
    file_too_large = 20,
    invalid_member_name = 21,
    invalid_user_password = 22,
    wrong_password_or_damaged = 23,
    end_marker_missing = 24,
    data_after_end_marker = 25,
    // Built in, so that they can be shown when the resources fail.
    no_memory = 201,
    memory_lock_failed = 202,
    string_not_loaded = 203,

    // Notices and parts of questions, shown with show_notice or loaded with load_string.
    exists_overwrite = 76,
    lost_after_operation = 77,
    file_named = 117,
    cancel_question = 118,
    invalid_extension = 122,
    read_only_delete_anyway = 123,
    program_onto_itself = 124,
    input_onto_itself = 125,
    encrypted_file_append = 126,
    finished_successfully = 127,
    operation_cancelled = 128,

    // The status line of the running operation, one text per phase.
    status_encrypting = 1000,
    status_storing = 1001,
    status_copying = 1002,
    status_decrypting = 1003,
    status_merging = 1004,
    status_wiping = 1005,
    status_deleting = 1006,
    status_removing_directories = 1007,
};

}
