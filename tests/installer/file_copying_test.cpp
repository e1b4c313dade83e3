/*
 * Runs the installer's copying on a scratch drive whose directories stand in for the disks and the
 * target. A test compiles a small script with use_script(), lays out files with put() and calls
 * copy_step() or install_files(). FakeCopyEvents answers the questions raised on the way and logs
 * them, so that order, codes and paths can be compared along with the files. Faults are installed
 * before a step and cleared after it. Script, directories, faults and copy buffer allocator are
 * shared state, which the fixture's destructor puts back.
 */
#include "installer/copy_buffer.h"
#include "installer/copy_filter.h"
#include "installer/copy_step.h"
#include "installer/file_copying.h"
#include "installer/install_directories.h"
#include "installer/install_files.h"
#include "installer/script_loading.h"

#include "platform/files/drives.h"
#include "platform/files/file.h"
#include "platform/files/file_attributes.h"
#include "platform/files/file_faults.h"
#include "platform/files/file_find.h"
#include "tests/installer/script_text.h"
#include "tests/support/scratch_drive.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace installer;
namespace fs = std::filesystem;

namespace {

// Answers the copy events as a test tells it and writes each one down.
class FakeCopyEvents : public CopyEventHandler {
public:
    // One line for each event, beginning with its kind, such as "need 1 C:\DISK1" or "error 5
    // C:\TARGET\A.TXT". The tests pick lines by these beginnings.
    std::vector<std::string> log;
    std::deque<ErrorAnswer> error_answers;                  // Abort once these run out
    // By default no disk is given, the copying goes on and every entry is let through, so a test
    // sets just the answers it is about.
    std::function<DiskAnswer(char, std::string&)> on_need_disk = [](char, std::string&) { return DiskAnswer::NotGiven; };
    std::function<bool(int, std::string_view)> on_progress = [](int, std::string_view) { return true; };
    std::function<bool(std::string_view)> on_filter = [](std::string_view) { return true; };
    // Runs before the answer is given, so a test can remove the cause of the error and then answer
    // Retry.
    std::function<void()> on_error;

    ErrorAnswer copy_error(int code, std::string_view path) override
    {
        log.push_back("error " + std::to_string(code) + " " + std::string(path));
        if (on_error)
            on_error();
        if (error_answers.empty())
            return ErrorAnswer::Abort;
        ErrorAnswer answer = error_answers.front();
        error_answers.pop_front();
        return answer;
    }
    bool copy_progress(int stage, std::string_view entry) override
    {
        log.push_back("progress " + std::to_string(stage) + " " + std::string(entry));
        return on_progress(stage, entry);
    }
    // The directory goes both ways: it arrives as the place that was searched and may be replaced
    // by the handler. It is logged first, so the log shows the place searched.
    DiskAnswer need_disk(char disk, std::string& directory) override
    {
        log.push_back(std::string("need ") + disk + " " + directory);
        // A user gives up at last: a test that keeps asking ends instead of hanging.
        if (log.size() > 1000)
            return DiskAnswer::Abort;
        return on_need_disk(disk, directory);
    }
    // The index is the entry's position in its list counted from 0, not its position in the order
    // of copying.
    bool copy_filter(int index, std::string_view entry) override
    {
        log.push_back("filter " + std::to_string(index) + " " + std::string(entry));
        return on_filter(entry);
    }
    void copy_begin() override { log.push_back("begin"); }
    void copy_end(int result) override { log.push_back("end " + std::to_string(result)); }

    // The entries that were copied, in their order.
    std::vector<std::string> copied() const
    {
        std::vector<std::string> entries;
        for (const auto& line : log) {
            // The prefix is 13 characters long, so the cut leaves the bare entry. Stage 100 comes
            // after a file, so entries that were only begun are not counted.
            if (line.starts_with("progress 100 "))
                entries.push_back(line.substr(13));
        }
        return entries;
    }
};

// The fault applies to paths ending in the suffix, which are host paths with forward slashes.
platform::faults::Plan unopenable(const char* suffix)
{
    platform::faults::Plan plan;
    plan.unopenable_path_suffix = suffix;
    return plan;
}

// Keeps the number of files announced at the start, the one thing the tests need from the display.
class NoDisplay : public CopyDisplay {
public:
    std::size_t total = 0;
    void copying_begins(std::size_t files) override { total = files; }
};

// Drive C: with the disks as directories C:\DISK1 and C:\DISK2 and the target C:\TARGET.
class FileCopying : public testing::Test {
protected:
    FileCopying()
    {
        fs::create_directories(drive.root() / "TARGET");
        // "0:" in a specification stands for the first directory, the target. The relative disk
        // directories of the script are resolved against the second, the source.
        install_directories() = { "C:\\TARGET", "C:\\" };
    }
    ~FileCopying() override
    {
        platform::faults::clear();
        // A test's allocator may refer to variables of the test body, which are gone by now, so it
        // must not stay installed.
        set_copy_buffer_allocator({});
        unload_scripts();
        install_directories() = {};
    }

    // Puts the disk table in front of the given sections. Disks 1 and 2 are relative and move with
    // the source directory, while A is absolute and does not.
    void use_script(std::string_view lists)
    {
        std::string text = "[Disketten]\n1=.\\DISK1,Eins\n2=.\\DISK2,Zwei\nA=C:\\DISKA,Buchstabe\n";
        text += lists;
        keep_script(compiled(text));
    }
    void put(const std::string& dos_like, const std::string& content)
    {
        ScratchDrive::write(host(dos_like), content);
    }
    // Takes a path without a drive letter, with either kind of slash, and places it below the
    // directory that serves as drive C:.
    fs::path host(std::string dos_like)
    {
        std::replace(dos_like.begin(), dos_like.end(), '\\', '/');
        return drive.root() / dos_like;
    }
    std::vector<std::string> target_names() { return ScratchDrive::names_in(drive.root() / "TARGET"); }
    // Nothing unfinished is left anywhere on the drive: the target and the private directory.
    void expect_no_leftovers()
    {
        // Unfinished files may pass through this directory. It may be absent or remain, but it
        // must be empty once a step is over.
        fs::path private_directory = drive.root() / ".vorlex-tmp";
        if (fs::exists(private_directory)) {
            EXPECT_TRUE(fs::is_empty(private_directory));
        }
    }

    ScratchDrive drive;
    FakeCopyEvents events;
};

TEST_F(FileCopying, CopiesWhatTheSourceNames)
{
    // Goes through the forms a source can take. A missing list section, an empty source and an
    // empty destination copy nothing and still count as success.
    const struct {
        const char* what;
        const char* source;
        const char* destination;
        int result;
        std::vector<std::string> in_target;   // relative to C:\TARGET
    } cases[] = {
        { "single file", "1:A.TXT", "0:", 0, { "A.TXT" } },
        { "pattern", "1:*.TXT", "0:", 0, { "A.TXT", "B.TXT" } },
        { "list section", "#Liste", "0:", 0, { "A.TXT", "C.DAT", "D.TXT" } },
        { "no disk identifier: a path as it stands", "DISK1\\C.DAT", "0:", 0, { "C.DAT" } },
        { "X.SY$ stored as X.SYS", "1:X.SYS", "0:", 0, { "X.SYS" } },
        { "X.SYS without a stored variant", "2:Y.SYS", "0:", 0, { "Y.SYS" } },
        { "subdirectory made", "1:A.TXT", "0:SUB", 0, { "SUB" } },
        { "missing list section", "#Fehlt", "0:", 0, {} },
        { "no destination", "1:A.TXT", "", 0, {} },
        { "no source", "", "0:", 0, {} },
    };
    use_script("[Liste]\n2:D.TXT,Vierte\n1:A.TXT,Erste\nDISK1\\C.DAT,Dritte\n");
    put("DISK1/A.TXT", "a");
    put("DISK1/B.TXT", "b");
    put("DISK1/C.DAT", "c");
    // The disk holds the file under the name ending in "$"; the script asks for X.SYS, and that is
    // the name it gets in the target.
    put("DISK1/X.SY$", "stored");
    put("DISK2/D.TXT", "d");
    put("DISK2/Y.SYS", "y");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The target is made anew for each case, so the names found there come from this step
        // alone.
        fs::remove_all(drive.root() / "TARGET");
        fs::create_directories(drive.root() / "TARGET");
        FakeCopyEvents step_events;
        EXPECT_EQ(copy_step(c.source, c.destination, step_events), c.result);
        EXPECT_EQ(target_names(), c.in_target);
        // The step has to give back the copy buffer it took, also when there was nothing to copy.
        EXPECT_EQ(copy_buffer_use_count(), 0);
    }
    // The table compares names only. These two steps also read the contents, of the renamed file
    // and of the one in the new subdirectory.
    fs::remove_all(drive.root() / "TARGET");
    fs::create_directories(drive.root() / "TARGET");
    ASSERT_EQ(copy_step("1:X.SYS", "0:", events), 0);
    EXPECT_EQ(ScratchDrive::read(drive.root() / "TARGET" / "X.SYS"), "stored");
    ASSERT_EQ(copy_step("1:A.TXT", "0:SUB", events), 0);
    EXPECT_EQ(ScratchDrive::read(drive.root() / "TARGET" / "SUB" / "A.TXT"), "a");
}

// A plain name is looked up by itself, a pattern through the directory's
// listing; both find the same files and spell them as the disk does.
TEST_F(FileCopying, PlainNamesAndPatternsFindTheSameFiles)
{
    use_script("");
    put("DISK1/programm", "p");
    put("DISK1/.VERSTECKT", "h");
    fs::create_directories(host("DISK1/UNTER"));
    const struct {
        const char* source;
        int result;
        std::vector<std::string> in_target;
    } cases[] = {
        { "1:programm", 0, { "programm" } },
        { "1:PROGRAMM", 0, { "programm" } },
        { "1:PROG*", 0, { "programm" } },
        { "1:.VERSTECKT", 2, {} },   // hidden files are not copied
        { "1:.VERSTECK?", 2, {} },
        { "1:UNTER", 2, {} },        // nor directories
        { "1:UNTE?", 2, {} },
        { "1:FEHLT", 2, {} },
        { "1:FEHLT\\A", 3, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        fs::remove_all(drive.root() / "TARGET");
        fs::create_directories(drive.root() / "TARGET");
        FakeCopyEvents step_events;
        // A missing file raises the question for the disk, and Abort ends the step with the code
        // of what was missing.
        step_events.on_need_disk = [](char, std::string&) { return DiskAnswer::Abort; };
        EXPECT_EQ(copy_step(c.source, "0:", step_events), c.result);
        EXPECT_EQ(target_names(), c.in_target);
    }
}

TEST_F(FileCopying, CopiesDiskByDiskInListOrder)
{
    // Lists the disks out of order on purpose. Disk 1 comes first with Z3, then Z4 without a disk,
    // then disk 2 with Z1 and Z5 in their list order, then disk A with Z2. The small "a" finds
    // disk A.
    use_script("[Liste]\n"
               "2:Z1.TXT,a\n"
               "a:Z2.TXT,b\n"
               "1:Z3.TXT,c\n"
               "DISK1\\Z4.TXT,d\n"
               "2:Z5.TXT,e\n"
               "1:*Z6.TXT,f\n");
    for (const char* file : { "DISK1/Z3.TXT", "DISK1/Z4.TXT", "DISK2/Z1.TXT", "DISK2/Z5.TXT", "DISKA/Z2.TXT" })
        put(file, file);
    // Uses the installer's real rule, which leaves out an entry whose file name begins with a
    // star.
    events.on_filter = copied_by_installer;

    EXPECT_EQ(copy_step("#Liste", "0:", events), 0);

    EXPECT_EQ(events.copied(), (std::vector<std::string> { "1:Z3.TXT,c", "DISK1\\Z4.TXT,d", "2:Z1.TXT,a", "2:Z5.TXT,e",
                                                           "a:Z2.TXT,b" }));
    // The entry with "*" is asked about in disk 1's pass, at its index, and left out.
    EXPECT_EQ(events.log.front(), "begin");
    // Z3 is the first entry asked about, yet its index is 2, its place in the list.
    EXPECT_EQ(events.log[1], "filter 2 1:Z3.TXT,c");
    EXPECT_NE(std::find(events.log.begin(), events.log.end(), "filter 5 1:*Z6.TXT,f"), events.log.end());
    EXPECT_EQ(events.log.back(), "end 0");
    EXPECT_EQ(target_names(), (std::vector<std::string> { "Z1.TXT", "Z2.TXT", "Z3.TXT", "Z4.TXT", "Z5.TXT" }));
}

// The source directory is wrong at first. The handler corrects it once, and that has to serve the
// later disks as well.
TEST_F(FileCopying, MissingDiskIsAskedForAndItsNewDirectoryKept)
{
    use_script("[Liste]\n1:A.TXT,a\n2:B.TXT,b\n");
    // The relative entry .\DISK1 then leads to C:\WRONG\DISK1, which does not exist, and this is
    // the path the question must show.
    install_directories().source_directory = "C:\\WRONG";
    put("MEDIA/DISK1/A.TXT", "a");
    put("MEDIA/DISK2/B.TXT", "b");
    events.on_need_disk = [](char, std::string& directory) {
        // As the insert-disk prompt does: the confirmed path becomes the source directory.
        directory = "C:\\MEDIA\\DISK1";
        install_directories().source_directory = "C:\\MEDIA";
        return DiskAnswer::TryAgain;
    };

    EXPECT_EQ(copy_step("#Liste", "0:", events), 0);

    // Disk 2 resolves against the confirmed directory without a second question.
    EXPECT_EQ(std::count_if(events.log.begin(), events.log.end(), [](const auto& l) { return l.starts_with("need"); }), 1);
    EXPECT_NE(std::find(events.log.begin(), events.log.end(), "need 1 C:\\WRONG\\DISK1"), events.log.end());
    EXPECT_EQ(target_names(), (std::vector<std::string> { "A.TXT", "B.TXT" }));
}

// Shows how the two questions follow each other. Abort at the disk prompt ends the step at once
// with code 2, while NotGiven passes the same code on to the copy error, where Ignore still turns
// the result into 0.
TEST_F(FileCopying, DiskNotGivenLeadsToTheCopyError)
{
    use_script("");
    const struct {
        DiskAnswer disk;
        std::deque<ErrorAnswer> errors;
        int result;
        std::vector<std::string> log;
    } cases[] = {
        { DiskAnswer::Abort, {}, 2, { "begin", "need 1 C:\\DISK1", "end 2" } },
        { DiskAnswer::NotGiven, { ErrorAnswer::Abort }, 2, { "begin", "need 1 C:\\DISK1", "error 2 C:\\DISK1\\A.TXT", "end 2" } },
        { DiskAnswer::NotGiven, { ErrorAnswer::Ignore }, 0, { "begin", "need 1 C:\\DISK1", "error 2 C:\\DISK1\\A.TXT", "end 0" } },
    };
    // The disk's directory is there and only the file is missing, which also leads to the question
    // for the disk.
    fs::create_directories(drive.root() / "DISK1");
    for (const auto& c : cases) {
        FakeCopyEvents step_events;
        step_events.on_need_disk = [&](char, std::string&) { return c.disk; };
        step_events.error_answers = c.errors;
        step_events.on_progress = [&](int, std::string_view) { return true; };
        EXPECT_EQ(copy_step("1:A.TXT", "0:", step_events), c.result);
        std::vector<std::string> without_progress;
        for (const auto& line : step_events.log) {
            // Progress and filter lines are left out, so that the comparison shows only the
            // questions and the frame around them.
            if (!line.starts_with("progress") && !line.starts_with("filter"))
                without_progress.push_back(line);
        }
        EXPECT_EQ(without_progress, c.log);
    }
}

// A file that cannot be opened, read or created at the destination goes to
// the copy-error dialog with its code and the file where it failed; the
// insert-disk prompt is never raised for it, and the answers act as for
// every other copy error.
TEST_F(FileCopying, FailuresOfOneFileAreReportedAndAnsweredLikeEveryCopyError)
{
    // Two files are needed: what becomes of B.TXT shows whether the step went on after the error
    // for A.TXT.
    use_script("[Liste]\n1:A.TXT,a\n1:B.TXT,b\n");
    put("DISK1/A.TXT", "a");
    put("DISK1/B.TXT", "b");
    const struct {
        const char* what;
        std::function<void(platform::faults::Plan&)> fault;
        std::string error;
    } causes[] = {
        { "source cannot be opened", [](auto& plan) { plan.unopenable_path_suffix = "DISK1/A.TXT"; },
          "error 5 C:\\DISK1\\A.TXT" },
        { "source read fails", [](auto& plan) { plan.unreadable_path_suffix = "DISK1/A.TXT"; },
          "error 30 C:\\DISK1\\A.TXT" },
        { "destination cannot be created", [](auto& plan) { plan.temp_files_fail = true; },
          "error 5 C:\\TARGET\\A.TXT" },
    };
    // The outcome depends on the answer alone, so each answer is tried with each of the three
    // causes, nine rounds in all.
    const struct {
        ErrorAnswer answer;
        int result;
        std::vector<std::string> in_target;
    } answers[] = {
        { ErrorAnswer::Retry, 0, { "A.TXT", "B.TXT" } },   // the cause has gone when the user retries
        { ErrorAnswer::Ignore, 0, { "B.TXT" } },
        { ErrorAnswer::Abort, -1, {} },                     // -1: the code of the error
    };
    for (const auto& cause : causes)
    for (const auto& a : answers) {
        SCOPED_TRACE(std::string(cause.what) + ", answer " + std::to_string(static_cast<int>(a.answer)));
        fs::remove_all(drive.root() / "TARGET");
        fs::create_directories(drive.root() / "TARGET");
        platform::faults::Plan plan;
        cause.fault(plan);
        // The fault goes when the error is shown: what happens to A.TXT is the answer's alone.
        platform::faults::install(plan);
        FakeCopyEvents step_events;
        step_events.error_answers = { a.answer };
        step_events.on_error = [] { platform::faults::clear(); };
        // The text starts with "error ", six characters, and stoi stops at the blank after the
        // number: "error 30 C:\..." gives 30.
        const int code = std::stoi(cause.error.substr(6));
        EXPECT_EQ(copy_step("#Liste", "0:", step_events), a.result < 0 ? code : a.result);
        platform::faults::clear();
        std::vector<std::string> errors;
        for (const auto& line : step_events.log) {
            EXPECT_FALSE(line.starts_with("need")) << line;
            if (line.starts_with("error"))
                errors.push_back(line);
        }
        // Comparing the whole list also proves that the error was raised once and not again after
        // the answer.
        EXPECT_EQ(errors, std::vector<std::string> { cause.error });
        EXPECT_EQ(target_names(), a.in_target);
        expect_no_leftovers();
    }
}

TEST_F(FileCopying, RetryStartsThePatternAgainFromItsFirstMatch)
{
    use_script("");
    put("DISK1/A.TXT", "a");
    put("DISK1/B.TXT", "b");
    put("DISK1/C.TXT", "c");
    platform::faults::install(unopenable("B.TXT"));
    int errors = 0;
    // Runs between the failure and the Retry, which is the one moment when the half-finished state
    // can be seen.
    events.on_error = [&] {
        // A.TXT was copied before B.TXT failed; C.TXT was not tried.
        EXPECT_EQ(target_names(), std::vector<std::string> { "A.TXT" });
        // Only a pattern started again from its first match brings A.TXT back; going on from B.TXT
        // would leave it missing at the end.
        fs::remove(drive.root() / "TARGET" / "A.TXT");
        if (++errors == 1)
            platform::faults::clear();
    };
    // There is a single Retry, so a second error would be answered with Abort and the step would
    // fail instead of looping.
    events.error_answers = { ErrorAnswer::Retry };
    EXPECT_EQ(copy_step("1:*.TXT", "0:", events), 0);
    EXPECT_EQ(errors, 1);
    // The error names the file that failed, not the pattern.
    EXPECT_NE(std::find(events.log.begin(), events.log.end(), "error 5 C:\\DISK1\\B.TXT"), events.log.end());
    EXPECT_EQ(target_names(), (std::vector<std::string> { "A.TXT", "B.TXT", "C.TXT" }));
}

// The user can end the installation at two points. Before B.TXT the result is 18 and the file is
// not copied; after it the result is 1 and the file is there.
TEST_F(FileCopying, EndRequestedBeforeOrAfterAFile)
{
    use_script("[Liste]\n1:A.TXT,a\n1:B.TXT,b\n");
    put("DISK1/A.TXT", "a");
    put("DISK1/B.TXT", "b");
    const struct {
        int ending_stage;
        int result;
        std::vector<std::string> in_target;
    } cases[] = {
        { copy_stage::before_file, 18, { "A.TXT" } },   // ended before B.TXT
        { copy_stage::after_file, 1, { "A.TXT", "B.TXT" } },
    };
    for (const auto& c : cases) {
        fs::remove_all(drive.root() / "TARGET");
        fs::create_directories(drive.root() / "TARGET");
        FakeCopyEvents step_events;
        // Refuses only at the chosen stage of the second entry, so A.TXT passes both stages first.
        step_events.on_progress = [&](int stage, std::string_view entry) {
            return !(stage == c.ending_stage && entry.starts_with("1:B"));
        };
        EXPECT_EQ(copy_step("#Liste", "0:", step_events), c.result);
        // The closing event must carry the same result that the step returns.
        EXPECT_EQ(step_events.log.back(), "end " + std::to_string(c.result));
        EXPECT_EQ(target_names(), c.in_target);
    }
}

TEST_F(FileCopying, DestinationKeepsTheSourceDateAndTime)
{
    use_script("");
    put("DISK1/A.TXT", "old file");
    // The seconds are even because DOS times are stored in steps of two seconds; an odd value
    // would not come back unchanged.
    const platform::DosDateTime stamp = platform::pack_dos_date_time({ 1994, 3, 17, 10, 42, 58 });
    {
        auto file = platform::File::open("C:\\DISK1\\A.TXT", platform::OpenMode::Write);
        ASSERT_TRUE(file);
        ASSERT_EQ(file->set_date_time(stamp), platform::DosError::None);
        // The file is closed before the step starts, so that the date is in place and the file is
        // no longer held open for writing.
        ASSERT_TRUE(file->close());
    }
    // Also when the finished file has to be copied to the target's file system, under a name.
    for (bool other_file_system : { false, true }) {
        SCOPED_TRACE(other_file_system);
        platform::faults::Plan plan;
        // The second round makes the final rename fail as it does between two file systems, and
        // also rules out unfinished files without a name. The date has to survive this longer way
        // too.
        plan.cross_device_rename = other_file_system;
        plan.no_unnamed_files = other_file_system;
        platform::faults::install(plan);
        ASSERT_EQ(copy_step("1:A.TXT", "0:", events), 0);
        platform::faults::clear();
        platform::FileFind find;
        platform::FindEntry copied;
        ASSERT_EQ(find.first("C:\\TARGET\\A.TXT", 0, copied), platform::DosError::None);
        EXPECT_EQ(copied.date_time, stamp);
        EXPECT_EQ(ScratchDrive::read(drive.root() / "TARGET" / "A.TXT"), "old file");
        EXPECT_EQ(target_names(), std::vector<std::string> { "A.TXT" });
        expect_no_leftovers();
    }
}

// The copy takes over the source's permissions except writing by others: 0666 becomes 0664, while
// writing by the group stays.
TEST_F(FileCopying, CopiesKeepTheSourcesPermissionsLessWritingByOthers)
{
    use_script("");
    struct Case {
        const char* name;
        fs::perms source;
        fs::perms installed;
    };
    const Case cases[] = {
        { "VORLEX20", fs::perms(0755), fs::perms(0755) },   // a program stays one that can be started
        { "README.TXT", fs::perms(0644), fs::perms(0644) },
        { "SHARED.TXT", fs::perms(0666), fs::perms(0664) },
        { "PRIVATE.TXT", fs::perms(0600), fs::perms(0600) },
    };
    for (const Case& c : cases) {
        put(std::string("DISK1/") + c.name, "content");
        // Set explicitly, so that the source has exactly these permissions whatever the process's
        // file mask is.
        fs::permissions(host(std::string("DISK1/") + c.name), c.source);
    }
    ASSERT_EQ(copy_step("1:*", "0:", events), 0);
    for (const Case& c : cases)
        EXPECT_EQ(fs::status(drive.root() / "TARGET" / c.name).permissions(), c.installed) << c.name;
}

TEST_F(FileCopying, BufferHalvesUnderMemoryPressure)
{
    std::vector<std::size_t> tries;
    // Refuses anything above 1000 bytes and notes each size asked for, so that the halving can be
    // followed.
    set_copy_buffer_allocator([&](std::size_t size) {
        tries.push_back(size);
        return size > 1000 ? nullptr : std::make_unique<std::uint8_t[]>(size);
    });
    use_script("");
    // 70000 bytes need 73 pieces with a 960-byte buffer, the last of 880. The 26-letter period
    // does not divide 960, so a lost or repeated piece changes the contents.
    std::string content;
    for (int i = 0; i < 70000; ++i)
        content += static_cast<char>('a' + i % 26);
    put("DISK1/BIG.DAT", content);

    // Under a fault plan the data passes the copy buffer, as wherever the kernel cannot copy it.
    platform::faults::install({});
    // Takes the buffer before the step and holds it. The sizes halve from 61440 until 960 is the
    // first one below the limit, at the seventh try.
    ASSERT_TRUE(acquire_copy_buffer());
    EXPECT_EQ(tries, (std::vector<std::size_t> { 61440, 30720, 15360, 7680, 3840, 1920, 960 }));
    EXPECT_EQ(copy_buffer().size(), 960u);
    EXPECT_EQ(copy_step("1:BIG.DAT", "0:", events), 0);
    EXPECT_EQ(tries.size(), 7u);   // the held block served the step: no new allocation
    // The step took and returned its own share, so the count is back at the one held here.
    EXPECT_EQ(copy_buffer_use_count(), 1);
    release_copy_buffer();
    EXPECT_EQ(copy_buffer_use_count(), 0);
    EXPECT_TRUE(copy_buffer().empty());
    EXPECT_EQ(ScratchDrive::read(drive.root() / "TARGET" / "BIG.DAT"), content);

    // Down to one byte, and then no buffer at all: code 8.
    tries.clear();
    // Now only a single byte is granted, so the halving has to go all the way down, and the copy
    // must still be correct byte by byte.
    set_copy_buffer_allocator([&](std::size_t size) {
        tries.push_back(size);
        return size > 1 ? nullptr : std::make_unique<std::uint8_t[]>(size);
    });
    put("DISK1/SMALL.DAT", "tiny");
    EXPECT_EQ(copy_step("1:SMALL.DAT", "0:", events), 0);
    EXPECT_EQ(tries.back(), 1u);
    EXPECT_EQ(ScratchDrive::read(drive.root() / "TARGET" / "SMALL.DAT"), "tiny");

    set_copy_buffer_allocator([](std::size_t) { return nullptr; });
    FakeCopyEvents no_memory;
    // A.TXT was not put on the disk in this test. The result is 8 and not 2, so the missing buffer
    // is noticed before the missing file.
    EXPECT_EQ(copy_step("1:A.TXT", "0:", no_memory), 8);
    EXPECT_EQ(copy_buffer_use_count(), 0);
    EXPECT_NE(std::find(no_memory.log.begin(), no_memory.log.end(), "error 8 C:\\DISK1\\A.TXT"), no_memory.log.end());
}

// A copy that fails half-way must leave the old file complete, or no file where there was none.
// Code 29 stands for a failed write and names the destination; 30 stands for a failed read and
// names the source.
TEST_F(FileCopying, FailedCopyLeavesTheTargetAsItWas)
{
    use_script("");
    // Far more than the 1000 bytes of space in the "disk full" case, so that the failure comes
    // after part of the data.
    put("DISK1/A.TXT", std::string(200000, 'n'));
    put("TARGET/A.TXT", "previous version");
    const struct {
        const char* what;
        std::function<void(platform::faults::Plan&)> fault;
        std::string error;
    } cases[] = {
        { "short write", [](auto& plan) { plan.short_write_at = 1; }, "error 29 C:\\TARGET\\A.TXT" },
        { "disk full", [](auto& plan) { plan.disk_space = 1000; }, "error 29 C:\\TARGET\\A.TXT" },
        { "source unreadable", [](auto& plan) { plan.unreadable_path_suffix = "DISK1/A.TXT"; }, "error 30 C:\\DISK1\\A.TXT" },
        { "flush fails", [](auto& plan) { plan.failed_flush_at = 1; }, "error 29 C:\\TARGET\\A.TXT" },
    };
    // Each cause is tried with and without a named unfinished file, and with and without an old
    // file in the target.
    for (const auto& c : cases)
    for (bool named : { false, true })
    for (bool replacing : { true, false }) {
        SCOPED_TRACE(std::string(c.what) + (named ? ", named unfinished file" : "")
                     + (replacing ? ", replacing" : ", new destination"));
        // A new destination is never flushed, so a failing flush cannot touch it.
        if (!replacing && std::string_view(c.what) == "flush fails")
            continue;
        if (!replacing)
            fs::remove(drive.root() / "TARGET" / "A.TXT");
        platform::faults::Plan plan;
        plan.no_unnamed_files = named;
        c.fault(plan);
        platform::faults::install(plan);
        FakeCopyEvents step_events;
        // No answers are set, so the error is met with Abort and its code becomes the result.
        int result = copy_step("1:A.TXT", "0:", step_events);
        platform::faults::clear();
        EXPECT_NE(result, 0);
        EXPECT_NE(std::find(step_events.log.begin(), step_events.log.end(), c.error), step_events.log.end());
        if (replacing) {
            EXPECT_EQ(ScratchDrive::read(drive.root() / "TARGET" / "A.TXT"), "previous version");
            EXPECT_EQ(target_names(), std::vector<std::string> { "A.TXT" });
        } else {
            EXPECT_EQ(target_names(), std::vector<std::string> {});
            // The next round expects an old file again, and so does the read-only check after the
            // loops.
            put("TARGET/A.TXT", "previous version");
        }
        expect_no_leftovers();
    }
    // A read-only file in the target is not overwritten; the error names it.
    ASSERT_EQ(platform::set_file_attributes("C:\\TARGET\\A.TXT", platform::attribute::read_only), platform::DosError::None);
    EXPECT_EQ(copy_step("1:A.TXT", "0:", events), 5);
    EXPECT_NE(std::find(events.log.begin(), events.log.end(), "error 5 C:\\TARGET\\A.TXT"), events.log.end());
    EXPECT_EQ(ScratchDrive::read(drive.root() / "TARGET" / "A.TXT"), "previous version");
}

TEST_F(FileCopying, OnlyAReplacedDestinationIsFlushedBeforeItTakesTheName)
{
    // A new destination is not flushed at all. One that replaces a file is flushed before the
    // rename, so that a crash cannot leave the name on a file whose data is not on disk yet.
    use_script("");
    // Longer than the stride in which a file that replaces another is flushed while it is written.
    const std::string large(9u << 20, 'L');
    put("DISK1/SMALL.DAT", "small");
    put("DISK1/LARGE.DAT", large);
    const struct {
        const char* file;
        bool replacing;
        // A range and not one number, because the large file may be flushed once more, depending
        // on where its strides end.
        int least_flushes;
        int most_flushes;
    } cases[] = {
        { "SMALL.DAT", false, 0, 0 },
        { "LARGE.DAT", false, 0, 0 },
        { "SMALL.DAT", true, 2, 2 },   // the data, then the directory after the rename
        { "LARGE.DAT", true, 3, 4 },   // and the first stride while it was written
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.replacing ? ", replacing" : ", new"));
        const fs::path target = drive.root() / "TARGET" / c.file;
        fs::remove(target);
        if (c.replacing)
            put(std::string("TARGET/") + c.file, "previous version");
        // An empty plan causes no fault; it is installed so that the flushes of this step are
        // counted, and the count is taken before the plan is cleared.
        platform::faults::install({});
        ASSERT_EQ(copy_step(std::string("1:") + c.file, "0:", events), 0);
        const int flushes = platform::faults::disk_flushes_seen();
        platform::faults::clear();
        EXPECT_GE(flushes, c.least_flushes);
        EXPECT_LE(flushes, c.most_flushes);
        EXPECT_EQ(fs::file_size(target), fs::file_size(drive.root() / "DISK1" / c.file));
    }

    // The flush comes before the rename: when it fails, the old file stays.
    put("TARGET/SMALL.DAT", "previous version");
    platform::faults::Plan failing;
    // For a replaced file the first flush is the one for the data, so this failure comes before
    // the rename.
    failing.failed_flush_at = 1;
    platform::faults::install(failing);
    FakeCopyEvents step_events;
    EXPECT_EQ(copy_step("1:SMALL.DAT", "0:", step_events), 29);
    platform::faults::clear();
    EXPECT_EQ(ScratchDrive::read(drive.root() / "TARGET" / "SMALL.DAT"), "previous version");
}

// Kills a real process in the middle of a copy, which gives the copying code no chance to clean
// up. Whatever is left on the drive is therefore due to the order of its steps alone.
TEST_F(FileCopying, KilledCopyLeavesNothingUnderTheDestinationName)
{
    use_script("");
    // Two pieces of the kernel's copy: the copy stops itself after the first and is killed there.
    put("DISK1/BIG.DAT", std::string(6u << 20, 'b'));
    for (bool replacing : { false, true }) {
        SCOPED_TRACE(replacing ? "replacing" : "new destination");
        fs::remove(drive.root() / "TARGET" / "BIG.DAT");
        if (replacing)
            put("TARGET/BIG.DAT", "previous version");
        // The child inherits the loaded script and the directories, and works on the same scratch
        // drive as the parent.
        pid_t child = fork();
        if (child == 0) {
            setenv("VORLEX_TEST_PAUSE", "installer-copy-piece", 1);
            FakeCopyEvents child_events;
            // _exit skips destructors and exit handlers. Otherwise the child would take down the
            // scratch drive that the parent still checks.
            _exit(copy_step("1:BIG.DAT", "0:", child_events));
        }
        ASSERT_GT(child, 0);
        int status = 0;
        // WUNTRACED makes waitpid return when the child stops itself, and not only when it ends.
        ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
        ASSERT_TRUE(WIFSTOPPED(status)) << "the copy ended without reaching its first piece";
        // SIGKILL cannot be caught and also ends a stopped process. The second waitpid makes sure
        // that the child is gone before the drive is examined.
        kill(child, SIGKILL);
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status));
        if (replacing) {
            EXPECT_EQ(ScratchDrive::read(drive.root() / "TARGET" / "BIG.DAT"), "previous version");
            EXPECT_EQ(target_names(), std::vector<std::string> { "BIG.DAT" });
        } else {
            EXPECT_EQ(target_names(), std::vector<std::string> {});
        }
        // Even the unfinished data must have vanished with the process, and not wait under some
        // other name.
        expect_no_leftovers();
    }
}

TEST_F(FileCopying, DestinationDirectoryThatCannotBeMadeEndsTheStep)
{
    use_script("");
    put("DISK1/A.TXT", "a");
    // C:\TARGET\A does not exist, so C:\TARGET\A\B cannot be made one level deep.
    events.error_answers = { ErrorAnswer::Retry };
    // The answer Retry changes nothing here: the step ends with code 3 after one error. The log
    // has no "begin", so the copying proper was not reached.
    EXPECT_EQ(copy_step("1:A.TXT", "0:A\\B", events), 3);
    EXPECT_EQ(events.log, (std::vector<std::string> { "error 3 C:\\TARGET\\A\\B", "end 3" }));
    EXPECT_TRUE(target_names().empty());
}

// Paths made from the script and the directories hold up to path_limit
// characters; a longer one is reported with its full text, never cut.
TEST_F(FileCopying, PathsLongerThanTheLimitAreReportedNotCut)
{
    use_script("");
    // Nested directories below C:\TARGET, so deep that "\A.TXT" behind them makes path_limit characters.
    std::string deep = "C:\\TARGET";
    std::string host_deep = "TARGET";
    while (deep.size() < installer::path_limit - 6) {
        // Adds up to eight letters and a backslash, and the last name is shorter to meet the
        // length exactly. With 20 characters to go, the rounds add 9, 9 and 2.
        std::string name(std::min<std::size_t>(8, installer::path_limit - 6 - deep.size() - 1), 'D');
        deep += "\\" + name;
        host_deep += "/" + name;
    }
    // The cases below depend on this exact length, so a change of the limit that upsets the loop
    // ends the test here.
    ASSERT_EQ(deep.size() + 6, installer::path_limit);
    fs::create_directories(host(host_deep));
    put("DISK1/A.TXT", "a");
    put("DISK1/AB.TXT", "ab");
    // This is path_limit - 7 characters long. "\DISK1" makes it path_limit - 1, which still fits,
    // and "\A.TXT" takes the file's path to 5 above the limit.
    const std::string long_source = "C:\\" + std::string(installer::path_limit - 10, 'Q');
    const struct {
        const char* what;
        InstallDirectories directories;
        const char* source;
        const char* destination;
        std::string error;       // path of the one error
        int result;              // after Ignore
    } cases[] = {
        { "file path fits exactly", { deep, "C:\\" }, "1:A.TXT", "0:", "", 0 },
        { "destination file one too long", { deep, "C:\\" }, "1:AB.TXT", "0:", deep + "\\AB.TXT", 0 },
        { "source directory too long", { "C:\\TARGET", long_source }, "1:A.TXT", "0:",
          long_source + "\\DISK1\\A.TXT", 0 },
        // The step ends with the code whatever the answer, as when the directory cannot be made.
        { "destination directory too long", { deep, "C:\\" }, "1:A.TXT", "0:EEEEEEE", deep + "\\EEEEEEE", 206 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        install_directories() = c.directories;
        FakeCopyEvents step_events;
        // Ignore lets a step go on after a file's error, so the result is 0 even though the file
        // was not copied.
        step_events.error_answers = { ErrorAnswer::Ignore };
        EXPECT_EQ(copy_step(c.source, c.destination, step_events), c.result);
        std::vector<std::string> errors;
        for (const auto& line : step_events.log) {
            // A path that is too long must not be mistaken for a missing disk.
            EXPECT_FALSE(line.starts_with("need")) << line;
            if (line.starts_with("error"))
                errors.push_back(line);
        }
        if (c.error.empty())
            EXPECT_TRUE(errors.empty()) << errors.front();
        else
            EXPECT_EQ(errors, std::vector<std::string> { "error 206 " + c.error });
    }
    // The path of exactly path_limit characters was really written, and neither of the longer ones
    // was created, not even under a shortened name.
    EXPECT_EQ(ScratchDrive::read(host(host_deep + "/A.TXT")), "a");
    EXPECT_FALSE(fs::exists(host(host_deep + "/AB.TXT")));
    EXPECT_FALSE(fs::exists(host(host_deep + "/EEEEEEE")));
}

TEST_F(FileCopying, InstallSectionRunsItsStepsUntilOneFails)
{
    // The five steps are a list of two files, one file into a subdirectory, a list that does not
    // exist, a missing file and a last file that must not be reached.
    use_script("[Install]\n#Liste,0:\n1:C.TXT,0:SUB\n#Fehlt,0:\n1:FEHLT.TXT,0:\n1:D.TXT,0:\n"
               "[Liste]\n1:A.TXT,a\n1:B.TXT,b\n");
    for (const char* file : { "DISK1/A.TXT", "DISK1/B.TXT", "DISK1/C.TXT", "DISK1/D.TXT" })
        put(file, file);
    NoDisplay display;

    EXPECT_FALSE(install_files(install_section, events, display));
    // The files are counted over the whole section before copying: two from the list, none for the
    // missing section, and one each for the others, including the step that is not reached.
    EXPECT_EQ(display.total, 2u + 1 + 0 + 1 + 1);
    // What the earlier steps copied stays in place; a failing step does not undo them.
    EXPECT_EQ(target_names(), (std::vector<std::string> { "A.TXT", "B.TXT", "SUB" }));
    EXPECT_EQ(events.log.back(), "end 2");

    put("DISK1/FEHLT.TXT", "now there");
    FakeCopyEvents second;
    // The section name is given in small letters and still found. With the missing file supplied,
    // the run passes over the files already copied and reaches D.TXT.
    EXPECT_TRUE(install_files("install", second, display));
    EXPECT_EQ(target_names(), (std::vector<std::string> { "A.TXT", "B.TXT", "D.TXT", "FEHLT.TXT", "SUB" }));
    // A section that does not exist is a failure here, unlike a missing list section named inside
    // a step.
    EXPECT_FALSE(install_files("Nirgends", second, display));
}

}
