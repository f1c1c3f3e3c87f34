/*
 * Checks what windows inherit from their ancestors: buttons that reach the document's own events,
 * the resize service and the place where a dialog opens. A last test covers the debug assertion,
 * whose failing call ends the program and therefore runs in a child process.
 */
#include <QScreen>

#include "cost/bases/utilities.h"
#include "tests/cost/bases_office.h"

namespace {

using WindowAncestors = BasesOffice;
ON_BOTH_DATABASES(WindowAncestors);

TEST_P(WindowAncestors, ButtonsReachTheEventsThatTheDocumentOverrides) {
    lines.key_in(2, "price", "300");
    screen.click("打印");
    screen.click("保存");
    EXPECT_EQ(rows("select sum(price) from vx_car_gas_register"), Rows{{"303.35"}});
    screen.click("关闭");
    EXPECT_FALSE(screen.is_open());
}

TEST_P(WindowAncestors, TheResizeServiceFollowsTheWindowFromOpeningToClosing) {
    const QSize original = slip.inv_resize->original_size();
    slip.resize(900, 280);
    settle();
    // The service is already on, so switching it on again returns false and must not take the new
    // size as the original.
    EXPECT_FALSE(slip.of_setresize(true));
    EXPECT_EQ(slip.inv_resize->original_size(), original);
    // A height of 280 was asked for and 300 is reported, so the service records the size reached,
    // not the one requested.
    EXPECT_EQ(slip.inv_resize->present_size(), QSize(900, 300));
    screen.close();
    EXPECT_FALSE(slip.of_setresize(false));
}

TEST_P(WindowAncestors, ADialogOpensALittleBelowTheMiddleOfTheScreen) {
    struct Finder : cost::w_public_respone {};
    register_window<Finder>("w_test_finder");
    on_dialog("w_test_finder", [](Screen dialog) {
        const QWidget& window = dialog.window();
        const QSize free = window.screen()->availableSize() - window.size();
        EXPECT_NEAR(window.x(), free.width() / 2, 2);
        // With 800 pixels free, the top edge lies at 432 instead of the middle's 400.
        EXPECT_NEAR(window.y(), free.height() * 0.54, 2);
    });
    open_window("w_test_finder");
}

TEST(DebugAssertDeathTest, StopsTheProgramOnlyWithTheDebugSwitchOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto fail_twice = [] {
        // The death test matches its pattern against stderr, so messages are printed there. Had
        // either earlier call ended the program, "broken" would not appear.
        answer_message = [](const Message& message) {
            fprintf(stderr, "[%s: %s]", qPrintable(message.notice.title), qPrintable(message.notice.text));
            return Answer::ok;
        };
        cost::debug_assert(false, "switched off");
        gb_debug = true;
        cost::debug_assert(true, "holds");
        cost::debug_assert(false, "broken");
    };
    EXPECT_EXIT(fail_twice(), testing::ExitedWithCode(EXIT_FAILURE), "DEBUG: broken");
}

}  // namespace
