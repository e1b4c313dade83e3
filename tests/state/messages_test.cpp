/*
 * Checks which text belongs to each message number and how texts reach the user. The functions
 * under test pass their text to whichever MessageDialogs object was installed last, and here that
 * object records texts instead of showing them. The fixture installs it before each test and
 * removes it afterwards; lookups that show nothing run without it. Expected texts are written as
 * bytes of the Windows character set.
 */
#include "state/messages.h"

#include "resources/vorlex20/resources.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// All three kinds of dialog append to the same vector, so its order is the order of the calls. The
// fixed answers, true and All, differ from those given without dialogs, false and No, so an answer
// also reveals whether a dialog was asked.
class RecordingDialogs : public state::MessageDialogs {
public:
    void show_information(const std::string& text) override { shown.push_back(text); }
    bool ask_warning(const std::string& text) override
    {
        shown.push_back(text);
        return true;
    }
    state::QuestionAnswer ask_question(const std::string& text) override
    {
        shown.push_back(text);
        return state::QuestionAnswer::All;
    }
    std::vector<std::string> shown;
};

class Messages : public ::testing::Test {
protected:
    void SetUp() override { state::set_message_dialogs(&dialogs); }
    // The installed pointer refers to a member of this fixture, so it has to be taken back before
    // the fixture is destroyed.
    void TearDown() override { state::set_message_dialogs(nullptr); }
    RecordingDialogs dialogs;
};

TEST_F(Messages, NumbersWithoutTextShowNothing)
{
    // 200 and 204 lie directly beside the numbers 201 to 203, and 0 directly below 1, so the edges
    // of both ranges are covered.
    for (int number : { 0, 100, 200, 204, -1 }) {
        EXPECT_EQ(state::show_message(number), 0) << number;
        EXPECT_FALSE(state::message_for_number(number)) << number;
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Messages, NumberedTextsComeFromTheTableOrAreBuiltIn)
{
    struct Case {
        int number;
        const char* text;  // Windows character set
    };
    // Some literals are split after a hex escape because the escape takes in every hex digit that
    // follows: in "\xD6" "ffnen" the two letters f would otherwise become part of the number.
    const Case cases[] = {
        { 3, "Fehler beim \xD6" "ffnen der Eingabe Datei !" },
        { 12, "CRC Fehler in Archivdatei. Dechiffrierung nicht m\xF6glich !" },
        { 20, "Fehler: Die Datei ist zu gro\xDF f\xFCr das Archivformat (h\xF6" "chstens 4 GByte) !" },
        { 21, "Fehler: Ung\xFCltiger Dateiname im Archiv ! Die Datei wird \xFC" "bersprungen." },
        { 22, "Fehler: Ung\xFCltiges Benutzerpasswort ! W\xE4hlen Sie ein neues !" },
        { 23, "Falsches Passwort oder besch\xE4" "digte Daten: Die Datei wird nicht geschrieben !" },
        { 24, "Fehler: Die Endmarke des Archivs fehlt. Das Archiv ist vermutlich abgeschnitten !" },
        { 25, "Fehler: Hinter der Endmarke des Archivs stehen weitere Daten !" },
        { 201, "Fehler beim Allocieren von Speicher !" },
        { 202, "Fehler beim Sperren eines SpeicherSegments !" },
        { 203, "Fehler beim Laden einer StringRessource !" },
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that the size check proves exactly one text per call.
        dialogs.shown.clear();
        EXPECT_EQ(state::show_message(c.number), 1) << c.number;
        ASSERT_EQ(dialogs.shown.size(), 1u) << c.number;
        EXPECT_EQ(dialogs.shown[0], c.text) << c.number;
        // Showing a message also leaves its text in the shared message buffer.
        EXPECT_EQ(state::message_text(), c.text);
    }
    // Covers the numbers whose wording is not compared above.
    for (int number = 1; number <= 25; ++number)
        EXPECT_TRUE(state::message_for_number(number)) << number;
}

TEST_F(Messages, AMessageAboutAFileNamesItWhereItsTextSays)
{
    // The name is put between "Die Datei" and "wird", where this text has a place for it. The text
    // for open_failed has none, so the same argument leaves it unchanged.
    EXPECT_EQ(state::show_message(state::message::wrong_password_or_damaged, "BRIEF.TXT"), 1);
    EXPECT_EQ(state::show_message(state::message::open_failed, "BRIEF.TXT"), 1);
    EXPECT_EQ(dialogs.shown, (std::vector<std::string> {
                                 "Falsches Passwort oder besch\xE4" "digte Daten: Die Datei BRIEF.TXT wird nicht geschrieben !",
                                 "Fehler beim \xD6" "ffnen der Eingabe Datei !" }));
}

TEST(MessageNumbers, EachNameGivesTheTextItSays)
{
    using namespace state::message;
    struct Case {
        Number number;
        const char* start;  // Windows character set
    };
    // Only the start of each text is compared, so it must be long enough to tell neighbours apart:
    // the two texts about querying file attributes agree up to "Dateiattribute " and differ only
    // in what follows.
    const Case messages[] = {
        { password_missing, "Fehler: Passwort Eingabe erwartet" },
        { passwords_differ, "Fehler: Eingegebene Passw\xF6rter stimmen nicht" },
        { open_failed, "Fehler beim \xD6" "ffnen" },
        { create_failed, "Fehler beim Erstellen" },
        { delete_failed, "Fehler beim L\xF6schen" },
        { no_room, "Fehler: Zu wenig freier Platz" },
        { date_time_query_failed, "Fehler beim Abfragen der Dateiattribute (date & time)" },
        { attributes_query_failed, "Fehler beim Abfragen der Dateiattribute !" },
        { set_attributes_failed, "Fehler beim Setzen der Dateiattribute" },
        { write_failed, "Fehler beim Schreiben" },
        { invalid_header, "Fehler: Ung\xFCltiger Dateiheader" },
        { crc_mismatch, "CRC Fehler" },
        { read_failed, "Fehler beim Lesen" },
        { input_name_missing, "Fehler: Eingabedatei fehlt" },
        { output_name_missing, "Fehler: Ausgabedatei fehlt" },
        { unknown_archive_format, "Fehler: Unbekanntes Archivformat" },
        { list_allocation_failed, "Fehler beim Allocieren der verketteten Listen" },
        { wildcard_not_allowed, "Joker als Eingabedatei" },
        { no_temp_room, "Fehler: Notwendiger tempor\xE4rer Platz" },
        { file_too_large, "Fehler: Die Datei ist zu gro\xDF" },
        { invalid_member_name, "Fehler: Ung\xFCltiger Dateiname im Archiv" },
        { invalid_user_password, "Fehler: Ung\xFCltiges Benutzerpasswort" },
        { path_too_long, "Fehler: Der Pfad ist zu lang" },
        { protection_key_failed, "Fehler: Der Schl\xFCssel f\xFCr das gespeicherte Benutzerpasswort" },
        { default_password_not_stored, "Fehler: Das Benutzerpasswort kann nicht gesch\xFCtzt" },
        { wrong_password_or_damaged, "Falsches Passwort oder besch\xE4" "digte Daten" },
        { end_marker_missing, "Fehler: Die Endmarke des Archivs fehlt" },
        { data_after_end_marker, "Fehler: Hinter der Endmarke" },
        { no_memory, "Fehler beim Allocieren von Speicher" },
        { memory_lock_failed, "Fehler beim Sperren" },
        { string_not_loaded, "Fehler beim Laden einer StringRessource" },
    };
    for (const auto& c : messages) {
        auto text = state::message_for_number(c.number);
        // ASSERT rather than EXPECT, since the next line dereferences the optional.
        ASSERT_TRUE(text) << c.number;
        EXPECT_TRUE(text->starts_with(c.start)) << c.number << ": " << *text;
    }
    const Case notices[] = {
        { exists_overwrite, " existiert schon!" },
        { lost_after_operation, "ist nach dieser Operation unwiederbringlich verloren!" },
        { file_named, "Die Datei mit dem Namen " },
        { cancel_question, "Bet\xE4tigen Sie den Ja-Schalter um die Operation abzubrechen" },
        { invalid_extension, "Geben Sie eine g\xFCltige Dateiextension ein" },
        { user_password_differs, "!! Vorsicht !!\nDas aktuelle Benutzer Passwort" },
        { read_only_delete_anyway, " ist schreibgesch\xFCtzt. Trotzdem l\xF6schen ?" },
        { program_onto_itself, "Vorlex kann nicht auf sich selbst kopiert werden" },
        { input_onto_itself, "Die Eingabedatei kann nicht auf sich selbst kopiert werden" },
        { encrypted_file_append, " ist eine chiffrierte Datei." },
        { finished_successfully, "Erfolgreich beendet" },
        { operation_cancelled, "Operation abgebrochen" },
        { status_encrypting, "Chiffrieren" },
        { status_storing, "Speichern" },
        { status_copying, "Kopieren" },
        { status_decrypting, "Dechiffrieren" },
        { status_merging, "Mischen" },
        { status_wiping, "Vernichten" },
        { status_deleting, "einfaches L\xF6schen" },
        { status_removing_directories, "Leere Verzeichnisse werden entfernt" },
    };
    for (const auto& c : notices) {
        // Notices are fetched as strings by their number, without going through message_for_number
        // as the messages above do.
        auto text = state::load_string(c.number);
        ASSERT_TRUE(text) << c.number;
        EXPECT_TRUE(text->starts_with(c.start)) << c.number << ": " << *text;
    }
}

TEST_F(Messages, AMissingStringShowsMessage203)
{
    // This is a reference to the table shared by the whole process, so the removals below act on
    // what show_message and show_notice read; the copy is needed to undo them.
    auto& table = resources::vorlex20_strings();
    const platform::StringTable saved = table;
    table.remove(4);
    table.remove(122);
    // The result is still 1, because a text was shown, even if it was the substitute.
    EXPECT_EQ(state::show_message(4), 1);
    state::show_notice(122);
    // Restored before the ASSERT, which leaves the test when it fails and would otherwise pass a
    // table with two gaps on to later tests.
    table = saved;
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0], "Fehler beim Laden einer StringRessource !");
    EXPECT_EQ(dialogs.shown[1], "Fehler beim Laden einer StringRessource !");
}

TEST_F(Messages, MessageTextHoldsAtMost255Characters)
{
    state::set_message_text(std::string(300, 'x'));
    EXPECT_EQ(state::message_text().size(), 255u);
    // Assigning through the reference bypasses the cut made by set_message_text, so the text has
    // to be shortened again when the question is asked. With 400 characters stored, the dialog
    // still receives 255.
    state::message_text() = std::string(400, 'y');
    EXPECT_EQ(state::ask_question(), state::QuestionAnswer::All);
    EXPECT_EQ(dialogs.shown.back().size(), 255u);
}

TEST(MessagesWithoutDialogs, AnswerNoAndShowNothing)
{
    state::set_message_dialogs(nullptr);
    // The result says that the number has a text, not that anyone saw it: it is 1 here without
    // dialogs, and 0 for a number without text even when dialogs are installed.
    EXPECT_EQ(state::show_message(3), 1);
    // With nobody to ask, both questions get the declining answer, so a caller does not go ahead
    // unconfirmed.
    EXPECT_FALSE(state::ask_warning());
    EXPECT_EQ(state::ask_question(), state::QuestionAnswer::No);
}

}
