#include "platform/ui/atoms.h"
#include "platform/ui/dde.h"
#include "platform/ui/global_memory.h"
#include "platform/ui/internal/window_internals.h"
#include "platform/ui/program_manager_window.h"
#include "platform/ui/program_start.h"
#include "platform/ui/window_system.h"
#include "tests/support/scratch_desktop.h"
#include "tests/support/scratch_drive.h"
#include "tests/support/ui_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

using namespace platform::ui;
using platform::ui::testing::UiHarness;

namespace {

struct Received {
    WindowHandle window;
    MessageId id;
    WordParam word;
    LongParam long_parameter;
};

// Top-level windows of one class that write down what reaches them.
class Listener {
public:
    // The window procedure captures this object, so the object must stay at one address and
    // outlive the windows it creates.
    Listener()
    {
        register_class({"DdeTestListener", [this](WindowHandle window, MessageId id, WordParam word, LongParam l) {
                            // The message is logged before the hook runs, so a hook that destroys
                            // windows cannot disturb the order of arrival.
                            received.push_back({window, id, word, l});
                            if (on_message)
                                on_message(window, id, word, l);
                            return default_window_procedure(window, id, word, l);
                        }});
    }
    // Its windows go with it: their procedure writes into this object.
    ~Listener()
    {
        // Destroying a window sends it further messages. The hook has to go first, because a
        // test's lambda may refer to locals declared after the listener, and those are already
        // gone by now.
        on_message = {};
        for (WindowHandle window : m_created)
            destroy_window(window);
    }
    // A parent with the child style gives a child window, while a parent with the popup style
    // gives a top-level window that is merely owned. The handle is remembered so that the
    // destructor can destroy the window.
    WindowHandle create(WindowHandle parent = {}, std::uint32_t window_style = style::overlapped)
    {
        CreateParameters parameters;
        parameters.class_name = "DdeTestListener";
        parameters.style = window_style;
        parameters.parent = parent;
        parameters.rectangle = Rect{0, 0, 40, 20};
        WindowHandle window = create_window(parameters);
        m_created.push_back(window);
        return window;
    }
    // Gives one entry for each matching message in order of arrival, so a window reached twice
    // would appear twice and a wrong order would show in a comparison.
    std::vector<WindowHandle> receivers_of(MessageId id) const
    {
        std::vector<WindowHandle> windows;
        for (const Received& message : received) {
            if (message.id == id)
                windows.push_back(message.window);
        }
        return windows;
    }

    std::vector<Received> received;
    std::function<void(WindowHandle, MessageId, WordParam, LongParam)> on_message;

private:
    std::vector<WindowHandle> m_created;
};

// Takes messages in the DDE range out of the queue until none is left. An answer that a handler
// posts during the loop is picked up by the same loop, so one call carries a question and its
// reply. Other input stays queued.
void dispatch_waiting_dde_messages()
{
    Message message;
    while (peek_message(message, dde_messages))
        dispatch_message(message);
}

}

TEST(GlobalAtoms, NamesIgnoreCaseAndLastUntilTheirLastDelete)
{
    UiHarness harness;
    Atom first = global_add_atom("PROGMAN");
    ASSERT_TRUE(first);
    // Atoms that stand for strings start at 0xC000; smaller values are reserved for integer atoms.
    EXPECT_GE(first.value, 0xC000);
    // The second add raises the count to two, which is why two deletes are needed further down.
    EXPECT_EQ(global_add_atom("progman"), first);
    EXPECT_EQ(global_find_atom("ProgMan"), first);
    EXPECT_EQ(global_get_atom_name(first), "PROGMAN") << "the spelling of the first add";
    Atom other = global_add_atom("Tools");
    EXPECT_NE(other, first);

    // A successful delete returns the null atom, whether or not it was the last one, so the result
    // alone does not tell whether the name still exists.
    EXPECT_FALSE(global_delete_atom(first));
    EXPECT_EQ(global_get_atom_name(first), "PROGMAN") << "one add is still counted";
    EXPECT_FALSE(global_delete_atom(first));
    EXPECT_EQ(global_get_atom_name(first), "");
    EXPECT_FALSE(global_find_atom("PROGMAN"));
    EXPECT_EQ(global_delete_atom(first), first) << "an atom that names nothing is handed back";

    EXPECT_FALSE(global_add_atom(""));
    // The longest name allowed has 255 characters. One more is refused, and so is an empty name.
    EXPECT_FALSE(global_add_atom(std::string(256, 'x')));
    EXPECT_TRUE(global_add_atom(std::string(255, 'x')));
    // What remains is "Tools" and the name of 255 letters. The exact count also needs the atom
    // table to be empty when the test starts.
    EXPECT_EQ(global_atom_count(), 2u);
}

TEST(GlobalMemory, BlocksAreZeroFilledLockedByHandleAndNotFreedWhileLocked)
{
    UiHarness harness;
    EXPECT_FALSE(global_alloc(0));
    GlobalHandle block = global_alloc(16);
    ASSERT_TRUE(block);
    EXPECT_EQ(global_size(block), 16u);

    std::span<char> bytes = global_lock(block);
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(std::string(bytes.data(), 16), std::string(16, '\0'));
    // The text is exactly 16 characters long and fills the block without a terminating null, so it
    // is read back by length and not as a C string.
    std::memcpy(bytes.data(), "[exitprogman(1)]", 16);
    // Locks are counted and return the same address. Two locks need two unlocks: the first reports
    // true because one lock remains, the second false because none does.
    std::span<char> again = global_lock(block);
    EXPECT_EQ(again.data(), bytes.data());
    EXPECT_TRUE(global_unlock(block)) << "still locked once";
    EXPECT_FALSE(global_free(block)) << "a locked block stays";
    EXPECT_FALSE(global_unlock(block));
    EXPECT_EQ(std::string(global_lock(block).data(), 16), "[exitprogman(1)]");
    // Undoes the lock taken for reading in the line before. Without it the block would still be
    // locked and the free below would be refused.
    global_unlock(block);

    EXPECT_TRUE(global_free(block));
    // A freed handle is recognised as dead: locking it gives an empty span, and freeing it again
    // fails.
    EXPECT_TRUE(global_lock(block).empty());
    EXPECT_FALSE(global_free(block));
    EXPECT_EQ(global_block_count(), 0u);
}

TEST(Broadcast, ReachesEveryTopLevelWindowInOrderButNoChildAndNoneDestroyedOnTheWay)
{
    UiHarness harness;
    Listener listener;
    WindowHandle first = listener.create();
    WindowHandle child = listener.create(first, style::child);
    WindowHandle popup = listener.create(first, style::popup);
    WindowHandle doomed = listener.create();
    WindowHandle last = listener.create();
    ASSERT_TRUE(first && child && popup && doomed && last);
    // The popup is older than the doomed window, so the doomed one dies after the broadcast has
    // begun but before its turn. The broadcast therefore has to notice that a window has vanished
    // in the meantime.
    listener.on_message = [&](WindowHandle window, MessageId id, WordParam, LongParam) {
        if (id == MessageId::DdeInitiate && window == popup)
            destroy_window(doomed);
    };

    EXPECT_EQ(send_message(broadcast_window, MessageId::DdeInitiate, first.value, make_long(1, 2)), 0);
    // The order is that of creation. The child is absent because it is not top-level, the doomed
    // window because it no longer exists.
    EXPECT_EQ(listener.receivers_of(MessageId::DdeInitiate), (std::vector<WindowHandle>{first, popup, last}));
    for (const Received& message : listener.received) {
        if (message.id == MessageId::DdeInitiate) {
            EXPECT_EQ(message.long_parameter, make_long(1, 2));
        }
    }

    EXPECT_TRUE(post_message(broadcast_window, MessageId::DdeTerminate, last.value));
    EXPECT_TRUE(listener.receivers_of(MessageId::DdeTerminate).empty()) << "posted: waits in the queue";
    dispatch_waiting_dde_messages();
    EXPECT_EQ(listener.receivers_of(MessageId::DdeTerminate), (std::vector<WindowHandle>{first, popup, last}));
}

TEST(DdeWait, TakesOnlyDdeMessagesAndGivesUpAtItsDeadline)
{
    UiHarness harness;
    Listener listener;
    WindowHandle window = listener.create();
    // Four things are pending: a command posted before the acknowledgement, the acknowledgement, a
    // timer of one millisecond and a quit request. Only the acknowledgement may end a wait for DDE
    // messages.
    post_message(window, MessageId::Command, 7);
    post_message(window, MessageId::DdeAck, 99, make_long(dde_status::positive, 0));
    set_timer(window, 1, 1);
    post_quit_message(0);

    using Clock = std::chrono::steady_clock;
    Message message;
    // The five seconds are merely an upper limit, since the message is already queued.
    ASSERT_EQ(get_message_until(message, dde_messages, Clock::now() + std::chrono::seconds(5)), GetResult::Message);
    EXPECT_EQ(message.id, MessageId::DdeAck);
    EXPECT_EQ(message.word_parameter, 99u);

    auto start = Clock::now();
    auto deadline = start + std::chrono::milliseconds(30);
    // The timer falls due within these 30 milliseconds and the quit request is still pending, yet
    // neither may cut the wait short or be returned.
    EXPECT_EQ(get_message_until(message, dde_messages, deadline), GetResult::TimedOut);
    EXPECT_GE(Clock::now(), deadline);
    EXPECT_EQ(message.id, MessageId::DdeAck) << "left as it was";

    ASSERT_TRUE(peek_message(message, MessageFilter{}, Peek::Keep));
    EXPECT_EQ(message.id, MessageId::Command) << "the other input waits for its own loop";
}

TEST(ProgramStart, StartsOnlyTheProgramManagerStandIn)
{
    UiHarness harness;
    struct Case {
        const char* command_line;
        unsigned result;
    };
    // The program name must be bare, in any case, with or without its extension. Leading blanks
    // and arguments are accepted, but a path or a name with something attached to it is not found.
    const Case cases[] = {
        {"notepad.exe", start_result::file_not_found},
        {"", start_result::file_not_found},
        {"progman;echo x", start_result::file_not_found},
        {"C:\\WINDOWS\\PROGMAN.EXE", start_result::file_not_found},
        {"PROGMAN", start_result::started},
        {"  progman.exe /minimised", start_result::started},
    };
    for (const Case& c : cases)
        EXPECT_EQ(start_program(c.command_line, Show::Normal), c.result) << c.command_line;

    WindowHandle stand_in = program_manager_window();
    ASSERT_TRUE(stand_in);
    std::size_t stand_ins = 0;
    for (WindowHandle window : top_level_windows())
        stand_ins += class_name(window) == program_manager_class_name ? 1 : 0;
    EXPECT_EQ(stand_ins, 1u) << "started twice, made once";
    show_window(stand_in, Show::Restore);
    EXPECT_FALSE(is_window_visible(stand_in)) << "the stand-in has no face on this desktop";
}

TEST(ProgramManagerStandIn, AnswersItsServiceCarriesOutAndLeavesAfterExit)
{
    UiHarness harness;
    ScratchDrive drive;
    // Built from a directory of the drive, so it is declared after it and destroyed before it.
    ScratchDesktop desktop(drive.outside());
    Listener client;
    WindowHandle window = client.create();
    ASSERT_EQ(start_program("PROGMAN", Show::Normal), start_result::started);
    WindowHandle stand_in = program_manager_window();

    // Another service stays unanswered; the stand-in's own answers with atoms the client deletes.
    Atom word_processor = global_add_atom("WinWord");
    // The low word names the application and the high word the topic. The broadcast is sent, so an
    // answer would already be logged when the call returns.
    send_message(broadcast_window, MessageId::DdeInitiate, window.value, make_long(word_processor.value, 0));
    EXPECT_TRUE(client.receivers_of(MessageId::DdeAck).empty());
    global_delete_atom(word_processor);

    Atom application = global_add_atom("PROGMAN");
    // Names ignore case, so this is the same atom with a second count, and both counts are given
    // back below.
    Atom topic = global_add_atom("progman");
    send_message(broadcast_window, MessageId::DdeInitiate, window.value, make_long(application.value, topic.value));
    global_delete_atom(application);
    global_delete_atom(topic);
    ASSERT_EQ(client.received.back().id, MessageId::DdeAck);
    EXPECT_EQ(client.received.back().word, stand_in.value);
    Atom answered_application{low_word(client.received.back().long_parameter)};
    Atom answered_topic{high_word(client.received.back().long_parameter)};
    EXPECT_EQ(global_get_atom_name(answered_application), "PROGMAN");
    global_delete_atom(answered_application);
    global_delete_atom(answered_topic);
    EXPECT_EQ(global_atom_count(), 0u);

    post_message(stand_in, MessageId::DdeTerminate, window.value);
    dispatch_waiting_dde_messages();
    ASSERT_EQ(client.received.back().id, MessageId::DdeTerminate);
    EXPECT_EQ(client.received.back().word, stand_in.value);

    const char command[] = "[exitprogman(1)]";
    // The size includes the terminating null, so the block has 17 bytes.
    GlobalHandle block = global_alloc(sizeof command);
    std::memcpy(global_lock(block).data(), command, sizeof command);
    global_unlock(block);
    // The block travels as a handle in the high word, and the acknowledgement returns the same
    // handle there, with the status in the low word.
    post_message(stand_in, MessageId::DdeExecute, window.value, make_long(0, block.value));
    dispatch_waiting_dde_messages();
    ASSERT_EQ(client.received.back().id, MessageId::DdeAck);
    EXPECT_EQ(client.received.back().word, stand_in.value);
    EXPECT_EQ(client.received.back().long_parameter, make_long(dde_status::positive, block.value));
    EXPECT_FALSE(is_window(stand_in)) << "gone after acknowledging the exit";
    EXPECT_FALSE(program_manager_window());
    EXPECT_TRUE(global_free(block)) << "the block stays the client's, unlocked";
}
