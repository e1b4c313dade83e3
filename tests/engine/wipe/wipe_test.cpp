/*
 * Runs the wipe on real files of a scratch drive and compares what the user interface was told
 * with what happened on disk. A test writes its files, calls wipe() and then reads the recorded
 * progress, phases, questions and messages from ui. A wiped file has no name left, so HeldFile has
 * to open it beforehand to show its bytes and date, and DirectoryEvents has to be watching
 * beforehand to show the order of renames and deletions. Settings, operation state and faults are
 * shared between tests, so the fixture resets them.
 */
#include "engine/wipe/wipe.h"

#include "engine/context/engine_context.h"
#include "engine/wipe/internal/hiding_name.h"
#include "platform/text_and_time/charset.h"
#include "platform/text_and_time/dos_date_time.h"
#include "platform/files/file_faults.h"
#include "tests/support/recording_engine_ui.h"
#include "tests/support/scratch_drive.h"
#include "state/operation_state.h"
#include "state/settings.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::Phase;
using engine::ProgressReport;
using state::QuestionAnswer;
using Counts = std::vector<std::uint64_t>;

// These are the two UTF-8 bytes of the character. Directory events report host names, so the
// hidden name is compared in this form and not as the single byte 0xFF.
const std::string non_breaking_space = "\xC2\xA0";   // the host name of the OEM byte 0xFF
// Messages are compared as one-byte text: \xFC is "ü" and \xF6 is "ö". A hex escape runs on as
// long as hex digits follow; "t" and "s" are none, so the literal need not be split here.
const std::string readonly_question_end = " ist schreibgesch\xFCtzt. Trotzdem l\xF6schen ?";

// Keeps a file's inode readable after the wipe has removed its name, so that
// what reached the file itself can be seen.
class HeldFile {
public:
    // The descriptor belongs to the inode and not to the path, so renaming or deleting the file
    // later does not change what is read. It must therefore be opened before the wipe.
    explicit HeldFile(const fs::path& path) : m_descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~HeldFile() { if (m_descriptor >= 0) ::close(m_descriptor); }
    // After the last name is gone st_nlink is 0, which is how the tests tell a deleted file from a
    // renamed one.
    struct stat status() const
    {
        struct stat result {};
        ::fstat(m_descriptor, &result);
        return result;
    }
    std::string content() const
    {
        // The size is taken at the time of the call. A wipe that shortened the file would give a
        // shorter string here and fail the comparison with the expected zeros.
        std::string data(static_cast<std::size_t>(status().st_size), '\0');
        // Reading at offset 0 leaves the descriptor's position alone, so content() gives the whole
        // file however often it is called.
        ssize_t got = ::pread(m_descriptor, data.data(), data.size(), 0);
        // A failed read gives an empty string, and a short one gives just the bytes that arrived.
        data.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
        return data;
    }

private:
    int m_descriptor;
};

// The renames and deletions in one directory, in the order they happened.
class DirectoryEvents {
public:
    // Watching starts here, so an object has to be created after the files are set up and before
    // the wipe. Without IN_NONBLOCK the last read in drain() would wait for further events instead
    // of ending the loop.
    explicit DirectoryEvents(const fs::path& directory)
        : m_descriptor(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // Creating and writing files is not recorded, and a watch covers the directory itself but
        // not its subdirectories.
        inotify_add_watch(m_descriptor, directory.c_str(), IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE);
    }
    ~DirectoryEvents() { ::close(m_descriptor); }
    // Takes the queued events out of the descriptor, so a second call would return just those that
    // came later.
    std::vector<std::string> drain()
    {
        std::vector<std::string> events;
        // The records are read in place through a cast, so the buffer needs the alignment of
        // inotify_event.
        alignas(inotify_event) char buffer[8192];
        // With the queue empty the non-blocking read returns -1, which ends the loop. One read can
        // deliver several records.
        for (ssize_t got; (got = ::read(m_descriptor, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                auto* event = reinterpret_cast<inotify_event*>(at);
                // Whatever is neither of the two moves counts as a deletion, because the watch
                // asks for these three kinds alone. Adding a kind to the watch needs a branch here
                // too.
                std::string kind = (event->mask & IN_MOVED_FROM) ? "moved from "
                    : (event->mask & IN_MOVED_TO)                ? "moved to "
                                                                 : "deleted ";
                // The name is padded with null characters up to len. Building the string from the
                // character pointer stops at the first of them, and a record without a name has
                // len 0.
                events.push_back(kind + (event->len ? event->name : ""));
                // len counts the padding as well, so this lands exactly on the next record.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return events;
    }

private:
    int m_descriptor;
};

// Repeats the letters A to W. No byte is zero, so overwritten parts stand out, and 23 does not
// divide the piece size: 16384 % 23 is 8, so the second piece starts with "I" and a misplaced
// piece shows.
std::string pattern_of(std::size_t size)
{
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>('A' + i % 23);
    return data;
}

// The first moment a DOS date can express. It is built from local time because DOS dates carry no
// zone, so the expected value follows the zone the test runs in.
std::int64_t earliest_dos_time()
{
    return platform::unix_from_local(platform::LocalTime { 1980, 1, 1, 0, 0, 0 });
}

// Gives each test a fresh drive and a recording user interface, with settings and operation state
// at their defaults.
class Wipe : public ::testing::Test {
protected:
    void SetUp() override
    {
        state::reset_operation_state();
        state::settings() = state::Settings {};
    }
    // Runs before the members are destroyed, so the faults are gone by the time the scratch drive
    // is taken down.
    void TearDown() override
    {
        platform::faults::clear();
        state::settings() = state::Settings {};
        state::reset_operation_state();
    }
    fs::path at(const std::string& name) const { return drive.root() / name; }
    // sizes runs parallel to names and states what the selection believes the files hold. The
    // result is 0 when the list was worked through, even if single files failed and were reported,
    // and 1 after a cancel.
    int wipe(const std::vector<std::string>& names, const std::vector<std::uint64_t>& sizes)
    {
        std::uint64_t total = 0;
        for (auto size : sizes)
            total += size;
        // The remaining bytes are counted down from this total, so it must be set before the call:
        // 33768 selected and 16384 done leave 17384.
        state::operation_state().selection_total = total;
        return engine::wipe_files(names, sizes);
    }
    ScratchDrive drive;
    RecordingEngineUi ui;
};

// Follows one file through the whole course. Its 33768 bytes make two full pieces of 16384 and a
// last one of 1000, with one progress report for each.
TEST_F(Wipe, OverwritesInPiecesStampsTheZeroDateHidesTheNameAndDeletes)
{
    const std::size_t size = 32768 + 1000;
    ScratchDrive::write(at("SECRET.TXT"), pattern_of(size));
    HeldFile held(at("SECRET.TXT"));
    DirectoryEvents events(drive.root());

    EXPECT_EQ(wipe({ "SECRET.TXT" }, { size }), 0);

    EXPECT_EQ(ui.reported(&ProgressReport::file_bytes_done), (Counts { 16384, 32768, 33768 }));
    EXPECT_EQ(ui.reported(&ProgressReport::bytes_done), (Counts { 16384, 32768, 33768 }));
    EXPECT_EQ(ui.reported(&ProgressReport::bytes_remaining), (Counts { 17384, 1000, 0 }));
    EXPECT_EQ(ui.phases, std::vector<Phase> { Phase::Wiping });
    EXPECT_EQ(ui.remaining_files, Counts { 0 });
    EXPECT_EQ(ui.current_files, std::vector<std::string> { "SECRET.TXT" });
    EXPECT_TRUE(ui.messages().empty());

    // The zeros, the date and the missing link are read through the held descriptor, since no path
    // leads to the file any more.
    EXPECT_EQ(held.content(), std::string(size, '\0'));
    EXPECT_EQ(held.status().st_nlink, 0u);
    EXPECT_EQ(held.status().st_mtime, earliest_dos_time());
    // The order matters: the deletion must hit the hidden name, so that the directory entry last
    // removed no longer carries the original one.
    EXPECT_EQ(events.drain(), (std::vector<std::string> { "moved from SECRET.TXT", "moved to " + non_breaking_space,
                                                          "deleted " + non_breaking_space }));
    EXPECT_TRUE(ScratchDrive::names_in(drive.root()).empty());
}

// Covers sizes at and around the 16384-byte piece. An exact multiple must end with its last full
// piece, and an empty file must still be dated, renamed and deleted.
TEST_F(Wipe, PieceBoundariesAndEmptyFiles)
{
    struct Case {
        std::size_t size;
        Counts file_bytes_reported;
    };
    const Case cases[] = {
        { 0, { 0, 0 } },   // the loop's report of nothing written, then the one before the date
        { 1, { 1 } },
        { 16384, { 16384 } },
        { 32768, { 16384, 32768 } },   // no write of zero length follows
    };
    for (const auto& c : cases) {
        // The recorder is shared by the rounds; without this the reports of the previous size
        // would be counted again.
        ui.clear();
        ScratchDrive::write(at("F.BIN"), pattern_of(c.size));
        HeldFile held(at("F.BIN"));
        EXPECT_EQ(wipe({ "F.BIN" }, { c.size }), 0);
        EXPECT_EQ(ui.reported(&ProgressReport::file_bytes_done), c.file_bytes_reported) << c.size;
        EXPECT_EQ(held.content(), std::string(c.size, '\0')) << c.size;
        // Zeros go over the existing length, neither rounded up to a full piece nor cut.
        EXPECT_EQ(held.status().st_size, static_cast<off_t>(c.size)) << c.size;
        EXPECT_EQ(held.status().st_nlink, 0u) << c.size;
        EXPECT_TRUE(ScratchDrive::names_in(drive.root()).empty()) << c.size;
    }
}

// Two read-only files are wiped in one call, which shows how far an answer reaches: Yes and No
// hold for one file, All also for those after it.
TEST_F(Wipe, ReadOnlyFilesAreAskedAboutWithYesAllAndNo)
{
    struct Case {
        // Answers are handed out in order, one for each question.
        std::deque<QuestionAnswer> answers;
        std::size_t questions;
        bool first_wiped;
        bool second_wiped;
    };
    const Case cases[] = {
        { { QuestionAnswer::Yes, QuestionAnswer::Yes }, 2, true, true },
        { { QuestionAnswer::All }, 1, true, true },   // the second is made writable without asking
        { { QuestionAnswer::No, QuestionAnswer::Yes }, 2, false, true },
        { { QuestionAnswer::No, QuestionAnswer::No }, 2, false, false },
    };
    for (const auto& c : cases) {
        ui.clear();
        ui.question_answers = c.answers;
        for (const char* name : { "RO1.TXT", "RO2.TXT" }) {
            ScratchDrive::write(at(name), "data");
            // Taking away the write permissions is what makes the file read-only for the engine.
            fs::permissions(at(name), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        EXPECT_EQ(wipe({ "RO1.TXT", "RO2.TXT" }, { 4, 4 }), 0);
        auto questions = ui.lines_starting_with("question: ");
        // Has to be an ASSERT, because the next line reads the first element.
        ASSERT_EQ(questions.size(), c.questions);
        EXPECT_EQ(questions[0], "question: RO1.TXT" + readonly_question_end);
        EXPECT_EQ(fs::exists(at("RO1.TXT")), !c.first_wiped);
        EXPECT_EQ(fs::exists(at("RO2.TXT")), !c.second_wiped);
        // A refused file keeps its bytes as well as its name, and the refusal produces no message.
        if (!c.first_wiped) {
            EXPECT_EQ(ScratchDrive::read(at("RO1.TXT")), "data");
        }
        EXPECT_TRUE(ui.messages().empty());
        // Removes what a No left behind, so that the next round starts clean. Removing a name that
        // is already gone is no error.
        for (const char* name : { "RO1.TXT", "RO2.TXT" })
            fs::remove(at(name));
    }
}

// The user agrees, but the attribute change fails. The file is then skipped with a message, and
// the wipe goes on to the next one and still returns 0.
TEST_F(Wipe, AReadOnlyFileThatCannotBeMadeWritableIsReportedAndLeftAlone)
{
    ScratchDrive::write(at("RO.TXT"), "data");
    fs::permissions(at("RO.TXT"), fs::perms::owner_read);
    ScratchDrive::write(at("NEXT.TXT"), "next");
    ui.question_answers = { QuestionAnswer::Yes };
    platform::faults::Plan plan;
    // Applies to paths that end in this text, so NEXT.TXT is not affected.
    plan.fixed_attributes_path_suffix = "RO.TXT";
    platform::faults::install(plan);

    EXPECT_EQ(wipe({ "RO.TXT", "NEXT.TXT" }, { 4, 4 }), 0);

    EXPECT_EQ(ui.messages(), (std::vector<std::string> { "Fehler beim Setzen der Dateiattribute !" }));
    EXPECT_EQ(ScratchDrive::names_in(drive.root()), (std::vector<std::string> { "RO.TXT" }));
    EXPECT_EQ(ScratchDrive::read(at("RO.TXT")), "data");
    // The permissions must be those from before the attempt, not just still read-only.
    EXPECT_EQ(fs::status(at("RO.TXT")).permissions(), fs::perms::owner_read);
}

TEST_F(Wipe, TheQuestionDisablesTheProgressDialogWhileItIsOpen)
{
    ScratchDrive::write(at("RO.TXT"), "data");
    fs::permissions(at("RO.TXT"), fs::perms::owner_read);
    ui.question_answers = { QuestionAnswer::Yes };
    wipe({ "RO.TXT" }, { 4 });
    // The question is located in the recorded calls so that its neighbours can be checked: the
    // dialog is disabled directly before it and enabled again directly after the answer.
    auto question = std::find(ui.calls.begin(), ui.calls.end(), "question: RO.TXT" + readonly_question_end);
    ASSERT_NE(question, ui.calls.end());
    EXPECT_EQ(*(question - 1), "question open");
    EXPECT_EQ(*(question + 1), "question answered");
}

// Here files are removed in one step, under their own names and with their bytes intact. Read-only
// files are still asked about.
TEST_F(Wipe, DeleteOnlyNeitherOverwritesNorRenames)
{
    state::settings().DO = 1;
    ScratchDrive::write(at("PLAIN.TXT"), "keep these bytes");
    ScratchDrive::write(at("RO.TXT"), "read-only");
    fs::permissions(at("RO.TXT"), fs::perms::owner_read);
    HeldFile held(at("PLAIN.TXT"));
    DirectoryEvents events(drive.root());
    ui.question_answers = { QuestionAnswer::No };

    EXPECT_EQ(wipe({ "PLAIN.TXT", "RO.TXT" }, { 16, 9 }), 0);

    EXPECT_EQ(ui.phases, std::vector<Phase> { Phase::Deleting });
    EXPECT_EQ(held.content(), "keep these bytes");
    EXPECT_EQ(held.status().st_nlink, 0u);
    // A single event proves that no rename came before the deletion and that the refused file was
    // left in place.
    EXPECT_EQ(events.drain(), (std::vector<std::string> { "deleted PLAIN.TXT" }));
    EXPECT_EQ(ui.lines_starting_with("question: "), (std::vector<std::string> { "question: RO.TXT" + readonly_question_end }));
    EXPECT_EQ(ScratchDrive::read(at("RO.TXT")), "read-only");
    // Without pieces there is one report per file with its full size. The refused RO.TXT counts
    // its 9 bytes too, so the progress still reaches the total.
    EXPECT_EQ(ui.reported(&ProgressReport::file_bytes_done), (Counts { 16, 9 }));
}

// Both a link to a read-only file and a link to a directory are removed, with the targets outside
// the drive left as they were.
TEST_F(Wipe, ALinkIsDeletedAsItselfAndItsTargetIsNeverTouched)
{
    for (int delete_only : { 0, 1 }) {
        state::settings().DO = delete_only;
        // An answer is ready so that a wrongly raised question would not stall the wipe; the check
        // below that none was asked would then fail.
        ui.question_answers = { QuestionAnswer::All };
        fs::path target = drive.outside() / "target.txt";
        ScratchDrive::write(target, "precious");
        fs::permissions(target, fs::perms::owner_read);   // a read-only target is not made writable either
        fs::path target_directory = drive.outside() / "dir";
        ScratchDrive::write(target_directory / "inner.txt", "inner");
        fs::create_symlink(target, at("LINK"));
        fs::create_symlink(target_directory, at("DIRLINK"));

        EXPECT_EQ(wipe({ "LINK", "DIRLINK" }, { 10, 10 }), 0) << delete_only;

        // symlink_status looks at the link itself. Plain exists() would follow it and could not
        // tell a removed link from a dangling one.
        EXPECT_FALSE(fs::exists(fs::symlink_status(at("LINK")))) << delete_only;
        EXPECT_FALSE(fs::exists(fs::symlink_status(at("DIRLINK")))) << delete_only;
        EXPECT_EQ(ScratchDrive::read(target), "precious") << delete_only;
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::owner_write, fs::perms::none) << delete_only;
        EXPECT_EQ(ScratchDrive::read(target_directory / "inner.txt"), "inner") << delete_only;
        EXPECT_TRUE(ui.lines_starting_with("question: ").empty()) << delete_only;
        EXPECT_TRUE(ui.messages().empty()) << delete_only;
        // The second round writes the target again, which its read-only permission would prevent.
        fs::permissions(target, fs::perms::owner_all);
    }
}

// Covers which directories go once the files are wiped. GONE is emptied by the wipe itself and
// EMPTY holds nested empty directories, so removal has to work from the inside outwards. A
// directory with an unselected file, a hidden one and a link stay.
TEST_F(Wipe, EmptyDirectoriesBelowTheStartDirectoryAreRemoved)
{
    fs::create_directories(at("EMPTY") / "DEEP" / "DEEPER");
    fs::create_directories(at("WAS_EMPTY"));
    ScratchDrive::write(at("KEEP") / "other.txt", "not selected");
    fs::create_directories(at(".hidden") / "empty");
    ScratchDrive::write(at("GONE") / "secret.txt", "x");
    fs::create_directories(drive.outside() / "empty_target");
    fs::create_directory_symlink(drive.outside() / "empty_target", at("LINKED"));
    // Directories are removed after a wipe in selection mode only;
    // DirectoriesStayWithoutTheSettingOrWithoutASelection checks the opposite.
    state::operation_state().selection_mode = true;

    EXPECT_EQ(wipe({ "GONE\\secret.txt" }, { 1 }), 0);

    EXPECT_EQ(ScratchDrive::names_in(drive.root()), (std::vector<std::string> { ".hidden", "KEEP", "LINKED" }));
    EXPECT_TRUE(fs::exists(at(".hidden") / "empty"));
    EXPECT_TRUE(fs::exists(drive.outside() / "empty_target"));
    EXPECT_EQ(ui.phases.back(), Phase::RemovingDirectories);
}

// The start directory is a subdirectory here, so the empty SIBLING beside it lies outside the
// reach of the clean-up.
TEST_F(Wipe, OnlyDirectoriesBelowTheStartDirectoryAreRemovedAndNoLinkIsFollowed)
{
    fs::create_directories(at("START") / "EMPTY");
    ScratchDrive::write(at("START") / "KEEP" / "unchosen.txt", "not selected");
    ScratchDrive::write(at("START") / "GONE" / "secret.txt", "x");
    // The link's target holds an empty directory of its own: a clean-up that followed the link
    // would remove "inner".
    fs::create_directories(drive.outside() / "empty_target" / "inner");
    fs::create_directory_symlink(drive.outside() / "empty_target", at("START") / "LINKED");
    fs::create_directories(at("SIBLING"));
    // The selected name is relative, so this has to succeed before the wipe; otherwise the wipe
    // would work from another directory.
    ASSERT_EQ(platform::change_current_directory("C:\\START"), platform::DosError::None);
    state::operation_state().selection_mode = true;

    EXPECT_EQ(wipe({ "GONE\\secret.txt" }, { 1 }), 0);

    EXPECT_EQ(ScratchDrive::names_in(at("START")), (std::vector<std::string> { "KEEP", "LINKED" }));
    EXPECT_EQ(ScratchDrive::read(at("START") / "KEEP" / "unchosen.txt"), "not selected");
    EXPECT_TRUE(fs::is_symlink(at("START") / "LINKED"));
    EXPECT_TRUE(fs::is_directory(drive.outside() / "empty_target" / "inner"));
    EXPECT_TRUE(fs::is_directory(at("SIBLING")));
    EXPECT_TRUE(ui.messages().empty());
}

// Each round leaves one of the two conditions unmet, and either is enough to keep EMPTY.
TEST_F(Wipe, DirectoriesStayWithoutTheSettingOrWithoutASelection)
{
    struct Case {
        int remove_directories;
        bool selection_mode;
    };
    for (const auto& c : { Case { 0, true }, Case { 1, false } }) {
        fs::create_directories(at("EMPTY"));
        ScratchDrive::write(at("F.TXT"), "x");
        state::settings().RD = c.remove_directories;
        state::operation_state().selection_mode = c.selection_mode;
        EXPECT_EQ(wipe({ "F.TXT" }, { 1 }), 0);
        EXPECT_TRUE(fs::exists(at("EMPTY"))) << c.remove_directories << c.selection_mode;
    }
}

// The race between choosing a file and wiping it: something is swapped in
// just before the file is opened for the zeros (the first open) or for the
// date (the second).
TEST_F(Wipe, NothingSwappedInAfterTheChoiceLeadsTheWipeOutOfTheFilesDirectory)
{
    struct Case {
        const char* what;
        // Counts the file openings during one wipe, starting at 1.
        int swap_at_open;
        bool swap_directory;   // else the file itself is swapped for a link
        std::vector<std::string> messages;
    };
    // The literal is split because "f" is a hex digit: written together, the escape would swallow
    // the "ff" of "ffnen".
    const std::string open_failed = "Fehler beim \xD6" "ffnen der Eingabe Datei !";
    const std::string delete_failed = "Fehler beim L\xF6schen der Datei ! Schreibgesch\xFCtzt ?";
    // A link in place of the file is refused at the opening, so that error is reported. With the
    // directory swapped, the openings succeed and it is the deletion that fails.
    const Case cases[] = {
        { "file before the zeros", 1, false, { open_failed } },
        { "file before the date", 2, false, { open_failed } },
        { "directory before the zeros", 1, true, { delete_failed } },   // the zeros reach the chosen file
        { "directory before the date", 2, true, { delete_failed } },
    };
    for (const auto& c : cases) {
        ui.clear();
        ScratchDrive::write(at("DIR") / "VICTIM.TXT", "chosen");
        ScratchDrive::write(drive.outside() / "VICTIM.TXT", "precious");
        fs::last_write_time(drive.outside() / "VICTIM.TXT", fs::file_time_type::clock::now());
        // Taken after the file is written, so any later date stamped through the link would show
        // as a difference.
        const auto outside_time = fs::last_write_time(drive.outside() / "VICTIM.TXT");
        platform::faults::Plan plan;
        // The counter lives in the lambda and so starts at 0 for each case. The swap happens once,
        // at the chosen opening.
        plan.before_file_opened = [&, opens = 0]() mutable {
            if (++opens != c.swap_at_open)
                return;
            // The original is moved aside and not deleted, so the chosen file still exists
            // elsewhere while its old path leads outside the drive.
            if (c.swap_directory) {
                fs::rename(at("DIR"), drive.root() / "moved");
                fs::create_directory_symlink(drive.outside(), at("DIR"));
            } else {
                fs::rename(at("DIR") / "VICTIM.TXT", drive.root() / "moved.txt");
                fs::create_symlink(drive.outside() / "VICTIM.TXT", at("DIR") / "VICTIM.TXT");
            }
        };
        platform::faults::install(plan);

        EXPECT_EQ(wipe({ "DIR\\VICTIM.TXT" }, { 6 }), 0) << c.what;

        // The hook refers to variables of this round and must not outlive them.
        platform::faults::clear();
        EXPECT_EQ(ui.messages(), c.messages) << c.what;
        EXPECT_EQ(ScratchDrive::read(drive.outside() / "VICTIM.TXT"), "precious") << c.what;
        EXPECT_EQ(fs::last_write_time(drive.outside() / "VICTIM.TXT"), outside_time) << c.what;
        EXPECT_TRUE(fs::is_symlink(at("DIR")) || fs::is_symlink(at("DIR") / "VICTIM.TXT")) << c.what;
        // remove_all deletes a link itself and does not follow it, so the outside directory
        // survives the cleaning up. Names that this case did not create are simply skipped.
        fs::remove_all(at("DIR"));
        fs::remove_all(drive.root() / "moved");
        fs::remove_all(drive.root() / "moved.txt");
    }
}

// Whatever goes wrong before the zeros are surely written, the file must keep its name and be
// reported once, since deleting it would leave its old bytes on the disk.
TEST_F(Wipe, AFileThatWasNotFullyWrittenIsReportedAndKept)
{
    struct Case {
        const char* what;
        platform::faults::Plan plan;
        std::string message;
    };
    // 20000 bytes make two pieces, 16384 and 3616, so that a fault can hit either the first or the
    // second write.
    const std::string content = pattern_of(20000);
    const std::string write_failed = "Fehler beim Schreiben der Datei ! Kopieren abgebrochen !";
    // Builds a plan that differs from the default in the one field the passed function sets.
    auto plan = [](auto change) {
        platform::faults::Plan plan;
        change(plan);
        return plan;
    };
    const Case cases[] = {
        { "unopenable", plan([](auto& p) { p.unopenable_path_suffix = "VICTIM.TXT"; }),
          "Fehler beim \xD6" "ffnen der Eingabe Datei !" },
        { "short first piece", plan([](auto& p) { p.short_write_at = 1; }), write_failed },
        { "short second piece", plan([](auto& p) { p.short_write_at = 2; }), write_failed },
        { "disk full", plan([](auto& p) { p.disk_space = 100; }), write_failed },
        { "failed close", plan([](auto& p) { p.failed_close_at = 1; }), write_failed },
    };
    for (const auto& c : cases) {
        ui.clear();
        ScratchDrive::write(at("VICTIM.TXT"), content);
        platform::faults::install(c.plan);
        EXPECT_EQ(wipe({ "VICTIM.TXT" }, { content.size() }), 0) << c.what;
        platform::faults::clear();
        EXPECT_EQ(ui.messages(), (std::vector<std::string> { c.message })) << c.what;
        EXPECT_EQ(ScratchDrive::names_in(drive.root()), (std::vector<std::string> { "VICTIM.TXT" })) << c.what;
        // Only the size is compared, because part of the contents may already be zeros when the
        // fault strikes.
        EXPECT_EQ(ScratchDrive::read(at("VICTIM.TXT")).size(), content.size()) << c.what;
    }
}

// The abort flag is noticed between pieces: the first 16384 bytes are zeros, the rest of A.BIN is
// as it was, and B.BIN is not begun.
TEST_F(Wipe, CancelDuringTheOverwriteLeavesTheFileUnderItsNameAndStops)
{
    ScratchDrive::write(at("A.BIN"), pattern_of(40000));
    ScratchDrive::write(at("B.BIN"), "untouched");
    // Raises the flag the first time the wipe lets the interface process its messages.
    ui.on_pump = [] { state::operation_state().abort_flag = true; };

    EXPECT_EQ(wipe({ "A.BIN", "B.BIN" }, { 40000, 9 }), 1);

    std::string partly = ScratchDrive::read(at("A.BIN"));
    EXPECT_EQ(partly.substr(0, 16384), std::string(16384, '\0'));
    EXPECT_EQ(partly.substr(16384), pattern_of(40000).substr(16384));
    EXPECT_EQ(ScratchDrive::read(at("B.BIN")), "untouched");
}

TEST(HidingName, KeepsTheDriveAndDirectory)
{
    struct Case {
        const char* path;
        const char* hidden;
    };
    // The last part of the path is replaced, whether a backslash, a colon or nothing stands before
    // it. A dot in a directory name, as in A.B, must not be taken for the start of the name.
    const Case cases[] = {
        { "C:\\DIR\\FILE.TXT", "C:\\DIR\\\xFF" },
        { "FILE.TXT", "\xFF" },
        { "C:FILE.TXT", "C:\xFF" },
        { "\\FILE.TXT", "\\\xFF" },
        { "SUB\\A.B\\C", "SUB\\A.B\\\xFF" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::hiding_name(c.path), c.hidden) << c.path;
    // Ties the OEM byte used above to the host name that the wipe tests expect in the directory
    // events.
    EXPECT_EQ(platform::oem_to_utf8("\xFF"), non_breaking_space);
}

}
