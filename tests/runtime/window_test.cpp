#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QScopedValueRollback>
#include <QTest>
#include <QTimer>

#include "runtime/desktop/long_work.h"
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

// A field and three lettered buttons, the last of them disabled, each writing down its presses.
class Lettered : public Window {
public:
    Lettered() : Window(Kind::response, "测试"), cards(make<DataWindow>("dw_test_cards")) {
        QPushButton& audit = make_button("审核(&A)", [this] { log << "audit"; });
        audit.setEnabled(false);
        setLayout(side_by_side(
            {&cards, &make_button("新增(&N)", [this] { log << "new"; }),
             &make_button("保存(&U)", [this] { log << "save"; }), &audit,
             &make_button("核对(&K)", [this] { log << (ask("核对", "是否继续?") ? "yes" : "no"); }),
             &make_button("查找(&S)", [this] { log << QInputDialog::getText(this, "查找", "名称"); })}));
        cards.insert_row();
    }

    DataWindow& cards;
    QStringList log;
};

class Windows : public Office {
protected:
    Windows() { register_window<Probe>("w_probe"); }

    // Shows a real box, and presses the keys in it one by one as a clerk would, the box still open or not.
    static Answer keys_in_box(const std::function<Answer()>& box, std::vector<QKeyCombination> keys) {
        const auto answering = std::exchange(answer_message, nullptr);
        // Once he has read it.
        int delay = unseen_for_ms;
        for (const QKeyCombination key : keys)
            QTimer::singleShot(delay += 50, [key] {
                if (QWidget* box = QApplication::activeModalWidget())
                    QTest::keyClick(box, key.key(), key.keyboardModifiers());
            });
        // Whatever the keys did, the box goes in the end.
        QTimer::singleShot(delay + 500, [] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) box->reject();
        });
        const Answer answer = box();
        answer_message = answering;
        return answer;
    }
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

// While a box is open, no key reaches the window behind it: its letters answer the box, and a letter that the
// box has not is nothing.
TEST_P(Windows, ABoxKeepsItsKeys) {
    auto window = std::make_unique<Lettered>();
    Lettered& behind = *window;
    auto screen = open(std::move(window));
    screen.cells().key_in(1, "memo", "ab");
    const auto ask = [] { return ask_to_save("正在关闭...", "保存所做的改变吗?"); };
    EXPECT_EQ(keys_in_box(ask, {Qt::ALT | Qt::Key_U, Qt::ALT | Qt::Key_N}), Answer::no);
    EXPECT_EQ(keys_in_box(ask, {Qt::ALT | Qt::Key_Y}), Answer::yes);
    const auto refusal = [] {
        tell("输入有误", "余额：请输入正确的数字", Icon::exclamation);
        return Answer::ok;
    };
    keys_in_box(refusal, {Qt::ALT | Qt::Key_U, Qt::ALT | Qt::Key_N, Qt::Key_5, Qt::Key_Return});
    EXPECT_EQ(behind.log, QStringList());
    EXPECT_EQ(screen.cells().control().edit_text(), "ab");
}

// Keys typed at once after the key that answers a box reach the box before it is gone from the screen: they
// go on in the window that it interrupted, in their order, as would the keys typed a moment later.
TEST_P(Windows, KeysTypedRightAfterTheAnswerGoOnInTheWindow) {
    const auto question = [] { return ask_to_save("正在关闭...", "保存所做的改变吗?"); };
    const auto notice = [] {
        tell("提示", "存盘成功!");
        return Answer::ok;
    };
    // Told in the middle of long work, as a note's bills that there are none of: before its progress shows,
    // and after.
    const auto notice_at_work = [notice](int shown_after_ms) {
        return [=] {
            const QScopedValueRollback shown(LongWork::shown_after_ms, shown_after_ms);
            LongWork work("正在读取账款");
            for (int row = 1; row <= 64; ++row) work.step(row);
            return notice();
        };
    };
    const struct {
        std::function<Answer()> box;
        QKeyCombination answer;
        Answer answered;
    } cases[] = {{question, Qt::Key_N, Answer::no},
                 {question, Qt::ALT | Qt::Key_Y, Answer::yes},
                 {notice, Qt::Key_Return, Answer::ok},
                 {notice_at_work(60'000), Qt::Key_Return, Answer::ok},
                 {notice_at_work(0), Qt::Key_Return, Answer::ok}};
    for (const auto& [box, answer, answered] : cases) {
        auto window = std::make_unique<Lettered>();
        Lettered& behind = *window;
        auto screen = open(std::move(window));
        screen.cells().key_in(1, "memo", "ab");
        const auto answering = std::exchange(answer_message, nullptr);
        // All at once, as the keys of a quick hand arrive, once he has read the box.
        QTimer::singleShot(unseen_for_ms + 50, [answer] {
            type_ahead({answer, QKeyCombination(Qt::Key_C), QKeyCombination(Qt::Key_D), Qt::ALT | Qt::Key_U});
        });
        EXPECT_EQ(box(), answered);
        answer_message = answering;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !behind.log.isEmpty(); }, 2000));
        EXPECT_EQ(screen.cells().value(1, "memo"), "abcd");
        EXPECT_EQ(behind.log, QStringList{"save"});
    }
}

// Keys held after an answer were typed before any box that opens while they are typed into the window: the
// next question in a row of them, as at 退出, or one that a key held opens, at once or as the field refuses
// its typing. They never answer it, nor are they dropped: they wait until the clerk has answered it, and then
// go on where they were typed, before the keys that he typed after that answer.
TEST_P(Windows, KeysHeldAfterAnAnswerWaitForABoxThatOpensMeanwhileAndGoOnAfterIt) {
    const auto notice = [] { tell("提示", "存盘成功!"); };
    const struct {
        const char* box_meanwhile;
        std::function<void(Lettered&)> boxes;
        const char* column;
        QString typed_before;
        std::vector<QKeyCombination> held;
        std::vector<QKeyCombination> after_it;
        QString typed;
        QStringList log;
    } cases[] = {
        {"the next question in a row",
         [&](Lettered& window) {
             notice();
             window.log << (ask_to_save("正在关闭...", "保存所做的改变吗?") == Answer::yes ? "yes" : "no");
         },
         "memo",
         "ab",
         {Qt::Key_C, Qt::Key_N, Qt::Key_D},
         {Qt::Key_Return, Qt::Key_E},
         "abcnde",
         {"yes"}},
        {"a question that a key held asks at once",
         [&](Lettered&) { notice(); },
         "memo",
         "ab",
         {Qt::Key_C, Qt::ALT | Qt::Key_K, Qt::Key_N, Qt::Key_D},
         {Qt::Key_Return, Qt::Key_E},
         // The button takes in "abc", and the cell goes on after it, as it does after a box answered by hand.
         "abcnde",
         {"yes"}},
        // Not a box: a dialog that a key held opens takes those after it, as it would from the hand.
        {"a dialog that a key held opens",
         [&](Lettered&) { notice(); },
         "memo",
         "ab",
         {Qt::Key_C, Qt::ALT | Qt::Key_S, Qt::Key_X, Qt::Key_Y, Qt::Key_Return, Qt::Key_D},
         {},
         "abcd",
         {"xy"}},
        // The 5 typed ahead of the refusal joins the refused typing, never what the clerk types once he has
        // read it: "1x5" is selected for him, and the 7 that he types then replaces it.
        {"the refusal of a held key's typing, as Tab leaves the field",
         [&](Lettered&) { notice(); },
         "price",
         "1",
         {Qt::Key_X, Qt::Key_Tab, Qt::Key_5},
         {Qt::Key_Return, Qt::Key_7},
         "7",
         {}},
    };
    // All at once, as the keys of a quick hand arrive, each with its time as the window system tells it.
    const auto type_into = [](QWidget*, const std::vector<QKeyCombination>& keys) { type_ahead(keys); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box_meanwhile);
        auto window = std::make_unique<Lettered>();
        Lettered& behind = *window;
        auto screen = open(std::move(window));
        screen.cells().key_in(1, c.column, c.typed_before);
        const auto answering = std::exchange(answer_message, nullptr);
        QPointer<QWidget> first, shown;
        QElapsedTimer since;
        bool answered = false;
        QTimer watch;
        watch.callOnTimeout([&] {
            QWidget* const box = QApplication::activeModalWidget();
            if (!box || box == first) return;
            // The clerk answers each box once he has read it.
            if (box != shown) {
                shown = box;
                return since.start();
            }
            if (since.elapsed() < unseen_for_ms + 50) return;
            if (!std::exchange(answered, true)) {
                first = box;
                std::vector keys{QKeyCombination(Qt::Key_Return)};
                keys.insert(keys.end(), c.held.begin(), c.held.end());
                return type_into(box, keys);
            }
            watch.stop();
            if (c.after_it.empty()) return;
            type_into(box, c.after_it);
        });
        watch.start(20);
        c.boxes(behind);
        const DataWindow& cells = screen.cells().control();
        EXPECT_TRUE(QTest::qWaitFor([&] { return cells.edit_text() == c.typed; }, 3000));
        answer_message = answering;
        EXPECT_TRUE(c.after_it.empty() || !watch.isActive()) << "no box opened meanwhile";
        EXPECT_EQ(cells.edit_text(), c.typed);
        EXPECT_EQ(behind.log, c.log);
    }
}

// Keys typed on after the key that brings a box reach it before the clerk could have read it, as "n" after
// Ctrl+W reaches "保存所做的改变吗?": whatever box it is, they answer nothing and are not dropped, and once
// the clerk has answered it they are typed into the window behind, in their order, before what he types next.
TEST_P(Windows, KeysThatReachABoxBeforeItCouldBeReadAnswerNothingAndGoOnInTheWindowBehind) {
    // Each run of keys ends with the window's own 保存(&U), which takes in what they typed.
    const struct {
        const char* box;
        std::function<Answer()> shows;
        std::vector<QKeyCombination> ahead;
        QKeyCombination answer;
        Answer answered;
        QString typed;
    } cases[] = {
        {"the question at closing",
         [] { return ask_to_save("正在关闭...", "保存所做的改变吗?"); },
         {Qt::Key_N, Qt::Key_C, Qt::ALT | Qt::Key_U},
         Qt::Key_Escape,
         Answer::cancel,
         "abnc"},
        {"yes or no",
         [] { return ask("核对", "是否继续?") ? Answer::yes : Answer::no; },
         {Qt::Key_Y, Qt::ALT | Qt::Key_U},
         Qt::ALT | Qt::Key_N,
         Answer::no,
         "aby"},
        {"yes, no or cancel",
         [] { return ask_or_cancel("提示", "是否立即审核?"); },
         {Qt::Key_N, Qt::ALT | Qt::Key_U},
         Qt::Key_Y,
         Answer::yes,
         "abn"},
        {"a notice",
         [] { return tell("提示", "存盘成功!"), Answer::ok; },
         {Qt::Key_Space, Qt::Key_D, Qt::ALT | Qt::Key_U},
         Qt::Key_Return,
         Answer::ok,
         "ab d"},
        {"a refusal",
         [] {
             const Notice refusal{"输入有误", "余额：请输入正确的数字", Icon::exclamation};
             return tell_before(refusal) ? Answer::ok : Answer::cancel;
         },
         {Qt::Key_E, Qt::ALT | Qt::Key_U},
         Qt::Key_Escape,
         Answer::cancel,
         "abe"},
    };
    const auto type_into = [](QWidget*, const std::vector<QKeyCombination>& keys) { type_ahead(keys); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        auto window = std::make_unique<Lettered>();
        Lettered& behind = *window;
        auto screen = open(std::move(window));
        screen.cells().key_in(1, "memo", "ab");
        const auto answering = std::exchange(answer_message, nullptr);
        QTimer watch;
        watch.callOnTimeout([&] {
            QWidget* const box = QApplication::activeModalWidget();
            if (!box) return;
            watch.stop();
            type_into(box, c.ahead);
            // The clerk answers once he has read it.
            QTimer::singleShot(unseen_for_ms + 100, box, [&, box] { type_into(box, {c.answer}); });
        });
        watch.start(1);
        EXPECT_EQ(c.shows(), c.answered);
        answer_message = answering;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !behind.log.isEmpty(); }, 2000));
        EXPECT_EQ(screen.cells().value(1, "memo"), c.typed);
        EXPECT_EQ(behind.log, QStringList{"save"});
    }
}

// Alt and a key types nothing into a field; on a disabled button it does nothing at all.
TEST_P(Windows, AnAltKeyOfADisabledButtonDoesNothing) {
    auto window = std::make_unique<Lettered>();
    Lettered& lettered = *window;
    auto screen = open(std::move(window));
    screen.cells().key_in(1, "memo", "ab");
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_6, Qt::Key_Z})
        for (const Qt::KeyboardModifiers modifiers :
             {Qt::KeyboardModifiers(Qt::AltModifier), Qt::AltModifier | Qt::ShiftModifier})
            screen.press(key, modifiers);
    EXPECT_EQ(screen.cells().control().edit_text(), "ab");
    EXPECT_EQ(lettered.log, QStringList());
    screen.press(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(lettered.log, QStringList{"new"});
    EXPECT_EQ(screen.cells().value(1, "memo"), "ab");
}

TEST(Profiles, KeepWhatIsWrittenAndFallBackOtherwise) {
    EXPECT_EQ(profile_string("test.ini", "a", "b", "0"), "0");
    EXPECT_TRUE(set_profile_string("test.ini", "a", "b", "一,二"));
    EXPECT_EQ(profile_string("test.ini", "a", "b", "0"), "一,二");
    EXPECT_FALSE(set_profile_string("/proc/none/test.ini", "a", "b", "c"));
}

}  // namespace
