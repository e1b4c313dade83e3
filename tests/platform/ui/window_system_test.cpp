/*
 * Exercises the window system through its public calls: sending and posting, quitting, creation
 * and destruction, timers, key state, painting, modal dialogs and window texts. Most tests create
 * a UiHarness and then a RecordingClass, whose procedure writes each message into `seen` before it
 * answers; the tests count or walk through that record. Posted messages and timers need a loop to
 * arrive, so a test pumps through the harness or takes messages by hand before it checks. Tests
 * with modal dialogs set up their answers first, because dialog_box does not return until the
 * dialog has ended.
 */
#include "platform/ui/dialogs.h"
#include "platform/ui/internal/paint_target.h"
#include "tests/support/ui_harness.h"
#include "tests/support/window_image.h"
#include "platform/ui/window_system.h"

#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace platform::ui;
using platform::ui::testing::UiHarness;

namespace {

// One call of the window procedure with its arguments; the window is kept because one recorder can
// serve several.
struct Seen {
    WindowHandle window;
    MessageId id;
    WordParam word;
    LongParam long_parameter;
};

// A window class that writes down what reaches it.
class RecordingClass {
public:
    // Registers the class straight away. The procedure captures `this`, so the recorder must not
    // be moved or copied while its windows exist.
    explicit RecordingClass(std::string name = "RecordingClass")
    {
        WindowClass window_class;
        window_class.name = name;
        window_class.procedure = [this](WindowHandle window, MessageId id, WordParam word, LongParam long_parameter) {
            seen.push_back({window, id, word, long_parameter});
            // Answering Create with -1 makes create_window give back an empty handle. The message
            // is in `seen` by then, so a refused creation leaves its trace there.
            if (id == MessageId::Create && refuse_creation)
                return MessageResult{-1};
            // A made-up message with a recognisable answer: 21 comes back as 42, which shows that
            // the caller gets the procedure's own result.
            if (id == user_message(7))
                return MessageResult{static_cast<MessageResult>(word) * 2};
            return default_window_procedure(window, id, word, long_parameter);
        };
        EXPECT_TRUE(register_class(window_class));
        m_name = name;
    }
    // Its windows go with it: their procedure writes into this object.
    ~RecordingClass()
    {
        for (WindowHandle window : m_created)
            destroy_window(window);
    }

    // The default popup style needs no parent; with a parent and style::child this builds a tree
    // of windows.
    WindowHandle create(WindowHandle parent = {}, std::uint32_t window_style = style::popup)
    {
        CreateParameters parameters;
        parameters.class_name = m_name;
        parameters.style = window_style;
        parameters.rectangle = Rect{10, 10, 110, 60};
        parameters.parent = parent;
        WindowHandle window = create_window(parameters);
        // Refused creations are stored too, as empty handles, and a window that a test destroys
        // itself stays in the list.
        m_created.push_back(window);
        return window;
    }

    // Counts over all windows of the class since `seen` was last cleared.
    int count(MessageId id) const
    {
        int n = 0;
        for (const Seen& message : seen)
            n += message.id == id ? 1 : 0;
        return n;
    }

    std::vector<Seen> seen;
    bool refuse_creation = false;

private:
    std::string m_name;
    std::vector<WindowHandle> m_created;
};

// Both dialogs have one default button, 10 in the first and 20 in the second. The tests recognise
// the answer to a dialog by these ids.
const char* const two_button_templates = R"(
dialog 9001
caption "Erster"
size 120 60
style popup caption modal-frame
control 10 BorBtn  8 30 40 14 "&Weiter" default tabstop
control 11 EDIT    8  8 80 12 ""        tabstop border
end
dialog 9002
caption "Zweiter"
size 100 50
style popup caption modal-frame
control 20 BorBtn  8 30 40 14 "&Fertig" default tabstop
end
)";

// Returns void because ASSERT_TRUE leaves a function with a plain return. That return ends this
// helper, not the test that called it.
void load_test_templates()
{
    auto errors = load_dialog_templates({two_button_templates});
    ASSERT_TRUE(errors.empty()) << errors.front();
}

}

TEST(WindowSystem, SendCallsTheProcedureAndPostWaitsInTheQueueInOrder)
{
    UiHarness harness;
    RecordingClass recorder;
    WindowHandle window = recorder.create();
    ASSERT_TRUE(window);

    // The result is there without any pumping: sending calls the procedure directly and goes past
    // the queue.
    EXPECT_EQ(send_message(window, user_message(7), 21), 42);

    post_message(window, user_message(1), 1);
    post_message(window, user_message(2), 2);
    post_message(window, user_message(3), 3);
    EXPECT_EQ(recorder.count(user_message(1)), 0) << "a posted message waits for the loop";

    Message message;
    // A range filter takes the matching message past the others, which stay.
    ASSERT_TRUE(peek_message(message, MessageFilter{window, user_message(2), user_message(2)}));
    EXPECT_EQ(message.word_parameter, 2u);
    // An empty window in the filter means any window. Message 2 has been taken out by now, so 1 is
    // the first in the range.
    ASSERT_TRUE(peek_message(message, MessageFilter{{}, user_message(1), user_message(3)}, Peek::Keep));
    EXPECT_EQ(message.word_parameter, 1u);
    ASSERT_TRUE(get_message(message));
    EXPECT_EQ(message.word_parameter, 1u) << "Keep left it in the queue";
    dispatch_message(message);
    // Taken but not dispatched, as message 2 was, so neither reaches the procedure; message 1 is
    // the one that was dispatched.
    ASSERT_TRUE(get_message(message));
    EXPECT_EQ(message.word_parameter, 3u);
    EXPECT_FALSE(peek_message(message, MessageFilter{{}, user_message(1), user_message(3)}));
    EXPECT_EQ(recorder.count(user_message(1)), 1);
}

TEST(WindowSystem, QuitEndsTheLoopAfterTheMessagesPostedBeforeIt)
{
    UiHarness harness;
    RecordingClass recorder;
    WindowHandle window = recorder.create();
    post_message(window, user_message(1));
    post_quit_message(3);
    Message message;
    ASSERT_TRUE(get_message(message));
    EXPECT_EQ(message.id, user_message(1));
    // False is the signal for a loop to stop. The message is filled in all the same, and its word
    // carries the exit code given to post_quit_message.
    EXPECT_FALSE(get_message(message));
    EXPECT_EQ(message.id, MessageId::Quit);
    EXPECT_EQ(message.word_parameter, 3u);
}

TEST(WindowSystem, CreationCanBeRefusedAndDestructionReachesEveryChild)
{
    UiHarness harness;
    RecordingClass recorder;
    recorder.refuse_creation = true;
    // The window does not come into being, so the handle is empty.
    EXPECT_FALSE(recorder.create());
    recorder.refuse_creation = false;

    WindowHandle parent = recorder.create();
    WindowHandle child = recorder.create(parent, style::child);
    WindowHandle grandchild = recorder.create(child, style::child);
    ASSERT_TRUE(parent && child && grandchild);
    // Posted to the deepest window on purpose: its message has to leave the queue although only
    // the topmost window is destroyed by name.
    post_message(grandchild, user_message(1));

    // Drops what creation recorded, the refused attempt included, so that the count below belongs
    // to the destruction.
    recorder.seen.clear();
    EXPECT_TRUE(destroy_window(parent));
    // One each for parent, child and grandchild.
    EXPECT_EQ(recorder.count(MessageId::Destroy), 3);
    EXPECT_FALSE(is_window(parent));
    EXPECT_FALSE(is_window(grandchild));
    Message message;
    EXPECT_FALSE(peek_message(message, MessageFilter{{}, user_message(1), user_message(1)}))
        << "messages of a destroyed window are dropped";
    // A live window of this class would answer 2 for the word 1; 0 shows that the procedure is no
    // longer reached.
    EXPECT_EQ(send_message(child, user_message(7), 1), 0);
}

TEST(WindowSystem, TimersDeliverTheirIdAndNeverPileUp)
{
    UiHarness harness;
    RecordingClass recorder;
    WindowHandle window = recorder.create();
    ASSERT_EQ(set_timer(window, 332, 5), 332u);
    // Far too slow to fire within this test. It is there so that a tick with the wrong id would be
    // noticed.
    ASSERT_EQ(set_timer(window, 329, 1000), 329u);

    // No messages are taken during the sleep, so the 5 ms timer falls due about twelve times
    // before the first pump.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    harness.pump();
    int ticks = 0;
    for (const Seen& message : recorder.seen) {
        if (message.id == MessageId::Timer) {
            EXPECT_EQ(message.word, 332u);
            ++ticks;
        }
    }
    EXPECT_EQ(ticks, 1) << "a timer that fell behind gives one tick, not twelve";

    harness.pump_for(40);
    // Once the loop runs again the ticks go on; the exact number depends on the machine, so more
    // than the first one is enough.
    EXPECT_GT(recorder.count(MessageId::Timer), 1);
    EXPECT_TRUE(kill_timer(window, 332));
    // The second call finds no such timer and says so.
    EXPECT_FALSE(kill_timer(window, 332));
    int after_kill = recorder.count(MessageId::Timer);
    harness.pump_for(30);
    EXPECT_EQ(recorder.count(MessageId::Timer), after_kill);
}

TEST(WindowSystem, KeyStateFollowsTheKeysTakenFromTheQueue)
{
    UiHarness harness;
    RecordingClass recorder;
    WindowHandle window = recorder.create();
    show_window(window, Show::Show);
    ASSERT_EQ(get_active_window(), window);

    // A negative state means that the key is down, so zero or more means up.
    EXPECT_GE(get_key_state(key::f1), 0);
    harness.hold_key(key::f1);
    EXPECT_LT(get_key_state(key::f1), 0);
    // At least one rather than exactly one, which leaves room for repeats while the key is held;
    // releasing it gives a single KeyUp.
    EXPECT_GE(recorder.count(MessageId::KeyDown), 1);
    harness.release_key(key::f1);
    EXPECT_GE(get_key_state(key::f1), 0);
    EXPECT_EQ(recorder.count(MessageId::KeyUp), 1);
}

TEST(WindowSystem, PaintMessagesDrawOntoTheWindowSurface)
{
    UiHarness harness;
    WindowClass window_class;
    window_class.name = "PaintedClass";
    int paints = 0;
    // Handles Paint alone. The drawing has to stand between begin_paint and end_paint, which also
    // mark the area as painted; without them the window would stay invalid and be painted again.
    window_class.procedure = [&paints](WindowHandle window, MessageId id, WordParam word, LongParam long_parameter) {
        if (id != MessageId::Paint)
            return default_window_procedure(window, id, word, long_parameter);
        ++paints;
        PaintStruct paint;
        PaintContext context = begin_paint(window, paint);
        QPainter* painter = paint_target_painter(context);
        // There may be no painter for the context, and then the fill is left out.
        if (painter)
            painter->fillRect(QRect(0, 0, 10, 10), Qt::red);
        end_paint(window, paint);
        return MessageResult{0};
    };
    ASSERT_TRUE(register_class(window_class));
    CreateParameters parameters;
    parameters.class_name = "PaintedClass";
    // The window is visible from its creation, so the first pump paints it without a call to
    // show_window.
    parameters.style = style::popup | style::visible;
    parameters.rectangle = Rect{0, 0, 40, 30};
    WindowHandle window = create_window(parameters);
    harness.pump();
    EXPECT_EQ(paints, 1);
    harness.pump();
    EXPECT_EQ(paints, 1) << "a painted window is valid until it is invalidated again";

    QImage shown = platform::ui::testing::window_image(window);
    // (5, 5) lies inside the 10 by 10 square the procedure fills, and (20, 20) outside it.
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(20, 20), QColor(Qt::white)) << "the class background erased the rest";

    invalidate_rect(window, Rect{0, 0, 5, 5});
    // Paints at once, without a pump in between, which is why the count has already risen on the
    // next line.
    update_window(window);
    EXPECT_EQ(paints, 2);
}

TEST(WindowSystem, ModalDialogDisablesItsOwnerAndNestedLoopsReturnInOrder)
{
    UiHarness harness;
    load_test_templates();
    RecordingClass recorder;
    WindowHandle owner = recorder.create();
    show_window(owner, Show::Show);

    std::vector<std::string> events;
    // Starts as true, so the check for false also fails if the first dialog's handler does not
    // run.
    bool owner_enabled_inside = true;
    // Both answers are prepared before the first dialog opens. Clicking button 10 leads the dialog
    // procedure to open 9002, where the second handler clicks button 20.
    harness.expect_dialog(9001, [&](UiHarness& h, WindowHandle first) {
        owner_enabled_inside = is_window_enabled(owner);
        h.click(first, 10);
    });
    harness.expect_dialog(9002, [&](UiHarness& h, WindowHandle second) {
        events.push_back("second open, first still there: " + std::to_string(h.find_window_by_template(9001) != WindowHandle{}));
        h.click(second, 20);
    });

    MessageResult first_result = dialog_box(9001, owner, [&](WindowHandle dialog, MessageId id, WordParam word, LongParam) {
        if (id == MessageId::Command && word == 10) {
            // Runs a second modal loop inside the first. The outer procedure is held here until
            // the inner dialog ends with 77, and only then ends its own dialog with 5.
            MessageResult inner = dialog_box(9002, dialog, [&](WindowHandle second, MessageId id2, WordParam word2, LongParam) {
                if (id2 == MessageId::Command && word2 == 20) {
                    end_dialog(second, 77);
                    return true;
                }
                return false;
            });
            events.push_back("second returned " + std::to_string(inner));
            end_dialog(dialog, 5);
            return true;
        }
        return false;
    });

    EXPECT_EQ(first_result, 5);
    EXPECT_FALSE(owner_enabled_inside);
    EXPECT_TRUE(is_window_enabled(owner)) << "the owner is enabled again when the dialog ends";
    // The order matters: the inner dialog is seen while the first still exists, and its result
    // arrives before the outer dialog ends.
    EXPECT_EQ(events, (std::vector<std::string>{"second open, first still there: 1", "second returned 77"}));
    EXPECT_TRUE(harness.failures().empty());
    EXPECT_FALSE(harness.find_window_by_template(9001));
}

TEST(WindowSystem, InputToADisabledOwnerIsIgnoredWhileItsDialogRuns)
{
    UiHarness harness;
    load_test_templates();
    RecordingClass recorder;
    WindowHandle owner = recorder.create();
    show_window(owner, Show::Show);
    harness.expect_dialog(9002, [&](UiHarness& h, WindowHandle dialog) {
        // Makes the disabled owner active by force; otherwise the key would go to the dialog and
        // show nothing about the owner. Afterwards the dialog is made active again so that the
        // click can end it.
        set_active_window(owner);
        h.press_key(key::space);
        set_active_window(dialog);
        h.click(dialog, 20);
    });
    dialog_box(9002, owner, [](WindowHandle dialog, MessageId id, WordParam, LongParam) {
        if (id == MessageId::Command)
            return end_dialog(dialog, 1);
        return false;
    });
    // The recorder watches the owner's procedure, so zero means that the space key did not get
    // through to it.
    EXPECT_EQ(recorder.count(MessageId::KeyDown), 0);
    EXPECT_TRUE(harness.failures().empty());
}

TEST(WindowSystem, PumpingWithoutTheDialogManagerGivesEscapeNoCommand)
{
    UiHarness harness;
    load_test_templates();
    std::vector<int> commands;
    // The procedure notes each command but returns false and does not close the dialog, so the
    // same window serves both halves of the test.
    WindowHandle dialog = create_dialog(9002, {}, [&commands](WindowHandle, MessageId id, WordParam word, LongParam) {
        if (id == MessageId::Command)
            commands.push_back(static_cast<int>(word));
        return false;
    });
    ASSERT_TRUE(dialog);
    show_window(dialog, Show::Show);

    // What pump_messages does: take, translate, dispatch, no dialog keys.
    auto pump_without_dialog_keys = [] {
        Message message;
        while (peek_message(message)) {
            translate_message(message);
            dispatch_message(message);
        }
    };
    // The plain loop uses this key up without effect, which is why Escape is queued again for the
    // second half.
    harness.queue_key(key::escape);
    pump_without_dialog_keys();
    EXPECT_TRUE(commands.empty());

    harness.queue_key(key::escape);
    harness.pump();
    // The harness's pump does handle dialog keys and turns Escape into the command id_cancel.
    EXPECT_EQ(commands, std::vector<int>{id_cancel});
    EXPECT_FALSE(in_send_message());
}

TEST(WindowSystem, WindowTextsAreKeptInTheWindowsCharacterSet)
{
    UiHarness harness;
    RecordingClass recorder;
    WindowHandle window = recorder.create();
    // One byte for each character. The literal is split because the letter e after the escape is a
    // hex digit and would be read as part of it.
    std::string text = "Gr\xF6\xDF" "e \x80";
    EXPECT_TRUE(set_window_text(window, text));
    EXPECT_EQ(get_window_text(window), text);
    // Seven characters including the space, one byte each; a form with several bytes for a
    // character would give a larger number.
    EXPECT_EQ(get_window_text_length(window), 7);
}
