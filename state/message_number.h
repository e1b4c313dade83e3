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
    archive_in_use = 26,
    path_too_long = 28,
    protection_key_failed = 30,
    default_password_not_stored = 31,
    // Built in, so that they can be shown when the resources fail.
    no_memory = 201,
    memory_lock_failed = 202,
    string_not_loaded = 203,

    // The main window's title, help lines of the status line and its accelerator table.
    blank_status_line = 50,
    help_encrypt_button = 51,
    help_decrypt_button = 52,
    help_wipe_button = 53,
    help_exit = 54,
    help_setup = 55,
    help_contents = 56,
    help_topic_encrypt = 58,
    help_topic_decrypt = 59,
    help_topic_wipe = 60,
    help_using_help = 61,
    help_about = 62,
    help_status_original = 63,
    help_status_encrypted = 64,
    help_input_field = 65,
    help_cipher_srotor = 66,
    help_cipher_des = 67,
    help_select_files = 68,
    help_output_field = 69,
    help_file_list = 71,
    help_directory_list = 72,
    main_window_title = 73,
    accelerator_table_name = 75,
    help_status_selection = 120,
    help_topic_select = 121,
    help_press_f1 = 129,
    help_user_password = 131,

    // Notices and parts of questions, shown with show_notice or loaded with load_string.
    exists_overwrite = 76,
    lost_after_operation = 77,
    file_named = 117,
    cancel_question = 118,
    directory_change_failed = 119,
    invalid_extension = 122,
    read_only_delete_anyway = 123,
    program_onto_itself = 124,
    input_onto_itself = 125,
    encrypted_file_append = 126,
    finished_successfully = 127,
    operation_cancelled = 128,
    user_password_differs = 132,

    // The about dialog's report on the system.
    mode_enhanced = 81,
    mode_standard = 82,
    mode_real = 83,
    processor_8086 = 84,
    processor_80186 = 85,
    processor_80286 = 86,
    processor_80386 = 87,
    processor_80486 = 88,
    windows_version_label = 89,
    dos_version_label = 90,
    free_memory_label = 91,
    free_resources_label = 92,

    // The file information dialog's descriptions of files without one of their own.
    describe_dos_program = 109,
    describe_not_executable = 110,
    describe_windows_program = 111,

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
