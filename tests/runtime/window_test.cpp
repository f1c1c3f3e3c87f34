#include <QApplication>
#include <QTest>
#include <QTimer>

#include "runtime/desktop/profile.h"
#include "runtime/window/popup_menu.h"
#include "tests/support/office.h"

namespace {

class Probe : public Window {
public:
    Probe() : Window(Kind::response, "测试") {
        setLayout(side_by_side({&make_button("给值", [this] { close_with(parameter<QString>() + "!"); })}));
        declare("ue_first", [this] {
            post("ue_second");
            post("UE_THIRD");
            post("ue_undeclared");
            open_window("w_probe");
            log += "first ";
        });
        declare("ue_second", [this] {
            log += "second ";
            throw Error("broken");
        });
        declare("ue_third", [this] { log += "third"; });
    }

    bool closequery() override { return !std::exchange(vetoes_once, false); }

    QString log;
    bool vetoes_once = false;
};

class Windows : public Office {
protected:
    Windows() { register_window<Probe>("w_probe"); }
};
ON_BOTH_DATABASES(Windows);

TEST_P(Windows, ACloseValueIsTheOneGivenOrNone) {
    on_dialog("w_probe", [](Screen dialog) { dialog.click("给值"); });
    EXPECT_EQ(open_for<QString>("W_PROBE", QString("参数")), "参数!");

    on_dialog("w_probe", [](Screen dialog) {
        static_cast<Probe&>(dialog.window()).vetoes_once = true;
        dialog.click("给值");
        EXPECT_TRUE(dialog.is_open());
        dialog.press(Qt::Key_Escape);
        EXPECT_FALSE(dialog.is_open());
    });
    EXPECT_EQ(open_for<QString>("w_probe", 42), std::nullopt);
    EXPECT_THROW(open_window("w_unknown"), Error);
}

TEST_P(Windows, PostedEventsRunInOrderAfterTheScriptEvenPastADialogOrAnError) {
    auto screen = open("w_probe");
    on_dialog("w_probe", [](Screen dialog) { dialog.click("给值"); });
    screen.trigger("ue_first");
    EXPECT_EQ(static_cast<Probe&>(screen.window()).log, "first second third");
    EXPECT_EQ(said(), "操作没有完成。");
    EXPECT_EQ(last_message().reason, "broken");
}

TEST_P(Windows, NoBoxOpensInsideATransaction) {
    const auto tell_inside = [] {
        tell("提示", "too early");
        return done();
    };
    EXPECT_THROW((void)db.transact(tell_inside), std::logic_error);
    EXPECT_FALSE(db.in_transaction());
}

// A menu opened from the keyboard has its first item ready, so that one Enter runs it.
TEST_P(Windows, AMenuFromTheKeyboardRunsItsFirstItemOnEnter) {
    auto screen = open("w_probe");
    QTimer::singleShot(50, [] {
        if (QWidget* menu = QApplication::activePopupWidget()) QTest::keyClick(menu, Qt::Key_Return);
    });
    QTimer::singleShot(300, [] {
        if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
    });
    pop_up_menu(screen.window(), {{"", ""}, {"第三", "ue_third"}, {"第一", "ue_first"}}, screen.window(), {});
    EXPECT_EQ(static_cast<Probe&>(screen.window()).log, "third");
}

TEST(Profiles, KeepWhatIsWrittenAndFallBackOtherwise) {
    EXPECT_EQ(profile_string("test.ini", "a", "b", "0"), "0");
    EXPECT_TRUE(set_profile_string("test.ini", "a", "b", "一,二"));
    EXPECT_EQ(profile_string("test.ini", "a", "b", "0"), "一,二");
    EXPECT_FALSE(set_profile_string("/proc/none/test.ini", "a", "b", "c"));
}

}  // namespace
