#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "app/frame/main_frame.h"
#include "app/users/sign_in.h"
#include "host/session/accounts.h"
#include "schema/schema.h"
#include "tests/support/office.h"

namespace {

class Closing : public Office {
protected:
    // Opens `entry` from the menu of `frame`, through `chooser` where one comes first, and works its window,
    // a dialog or a tab, with `work`.
    void work_in(MainFrame& frame, const MenuEntry& entry, const char* chooser, bool is_dialog,
                 const std::function<void(const Screen&)>& work) {
        if (chooser) on_dialog(chooser, [](const Screen& dialog) { dialog.click("确定"); });
        if (is_dialog) on_dialog(entry.class_name, work);
        frame.open_entry(entry);
        settle();
        if (!is_dialog) work(Screen(*static_cast<Window*>(frame.findChild<QTabWidget*>()->currentWidget())));
        settle();
    }
};
ON_BOTH_DATABASES(Closing);

// A field of a window from the menu, what the clerk types into it, and how the row it stands on is found in
// the books: by its `key` column, as read before the typing.
struct Typing {
    const char* class_name;
    const char* column;
    const char* text;
    const char* key;
    const char* first_press = nullptr;  // A button that makes the grid editable first.
};

const MenuEntry& entry_captioned(const QString& caption) {
    for (const MenuGroup& group : main_menu())
        for (const MenuEntry& entry : group.entries)
            if (entry.caption == caption) return entry;
    throw std::runtime_error("no menu entry " + caption.toStdString());
}

// Ctrl+W is the tabs'; a dialog is closed by its button, or by the title bar.
enum class Way { ctrl_w, tab_button, close_button, title_bar, leaving };

void close_by(const MainFrame& frame, const Screen& window, Way way) {
    auto* tabs = frame.findChild<QTabWidget*>();
    switch (way) {
        case Way::ctrl_w: return window.press(Qt::Key_W, Qt::ControlModifier);
        case Way::tab_button:
            QTest::mouseClick(tabs->tabBar()->tabButton(tabs->currentIndex(), QTabBar::RightSide),
                              Qt::LeftButton);
            return settle();
        case Way::close_button: return window.click("关闭");
        case Way::title_bar: return window.close();
        case Way::leaving: const_cast<MainFrame&>(frame).close(); return settle();
    }
}

// Every window of the menu that keeps what the clerk types asks before it closes over it, whichever way he
// closes: answered 取消, the window and the typing stay as they were; answered 是, it is stored. Esc asks
// nothing and closes nothing: a tab stays, and a dialog says why.
TEST_P(Closing, EveryWindowOfTheMenuAsksBeforeItClosesOverWhatWasTyped) {
    add_sample_data(db);
    MainFrame frame;
    frame.show();
    auto* tabs = frame.findChild<QTabWidget*>();
    const Typing typings[] = {
        {"w_main_ba_userkind", "memo", "ab", "userkindid"},
        {"w_main_ba_depart", "deptname", "ab", "deptid"},
        {"w_main_ba_repasts", "price", "6.5", "repastid"},
        {"w_main_ba_eaterys", "eatery_name", "ab", "eatery_id"},
        {"w_main_ba_machine", "machine_name", "ab", "machine_id"},
        {"w_s_bt_company", "telephone", "12345", "rid"},
        {"w_ba_company", "telephone", "12345", "rid", "编辑"},
        {"w_basic_car_info_wh", "座位数量", "33", "车牌号码"},
        {"w_driver_wages_list", "基本工资", "1234.5", "xh"},
        {"w_main_ba_user_info_bak1016", "username", "ab", "userid"},  // 修改, on the first holder
    };
    const std::pair<Way, Way> sheet_ways[] = {{Way::ctrl_w, Way::tab_button},
                                              {Way::tab_button, Way::leaving}};
    const std::pair<Way, Way> dialog_ways[] = {{Way::close_button, Way::title_bar},
                                               {Way::title_bar, Way::close_button}};
    for (const Typing& typing : typings) {
        for (int turn = 0; turn < 2; ++turn) {
            SCOPED_TRACE(QString("%1, turn %2").arg(typing.class_name).arg(turn).toStdString());
            const bool is_holder = QString(typing.class_name) == "w_main_ba_user_info_bak1016";
            const MenuEntry& entry =
                is_holder ? entry_captioned("用户信息：修改") : *find_menu_entry(typing.class_name);
            const bool is_dialog = is_holder || entry.class_name == "w_s_bt_company";
            const QString question = is_holder ? "数据未保存，是否保存?" : "保存所做的改变吗?";
            const QString text = typing.text + QString::number(turn);
            const auto [cancelled, answered] = is_dialog ? dialog_ways[turn] : sheet_ways[turn];
            QString table;
            Value key;
            const auto work = [&](const Screen& window) {
                if (typing.first_press) window.click(typing.first_press);
                const Cells cells = window.cells();
                table = cells.control().object().table;
                key = cells.value(1, typing.key);
                cells.type(1, typing.column, text);
                window.press(Qt::Key_Escape);
                EXPECT_EQ(said(), "") << "Esc";
                ASSERT_TRUE(window.is_open()) << "Esc";
                // Pending in its cell, the typing counts as much as what is taken in.
                cells.key_in(1, typing.column, text);
                will_answer(Answer::cancel);
                close_by(frame, window, cancelled);
                EXPECT_EQ(said(), question);
                ASSERT_TRUE(window.is_open());
                EXPECT_EQ(Values{cells.value(1, typing.column)}, Values{text});
                will_answer(Answer::yes);
                close_by(frame, window, answered);
                const QString told = said();
                EXPECT_TRUE(told.startsWith(question)) << told.toStdString();
                EXPECT_FALSE(window.is_open());
            };
            work_in(frame, entry, is_holder ? "w_holder_chooser" : nullptr, is_dialog, work);
            EXPECT_EQ(tabs->count(), 1);
            EXPECT_EQ(
                rows("select " + QString(typing.column) + " from " + table + " where " + typing.key + " = ?",
                     {key}),
                Rows{{text}});
            if (answered == Way::leaving) {
                frame.show();
            }
        }
    }
}

// A save that the question's 是 starts and that is refused keeps the window open with all that was typed,
// right after a save that was refused the same way too; 否 then closes it and stores nothing.
TEST_P(Closing, ASaveRefusedAtTheQuestionKeepsTheWindowAndTheTyping) {
    add_sample_data(db);
    MainFrame frame;
    frame.show();
    auto* tabs = frame.findChild<QTabWidget*>();
    struct Refused {
        const char* caption;  // of the menu entry
        std::vector<std::pair<const char*, const char*>> typed;
        const char* refusal;
        const char* books;  // what must not change
        const char* chooser = nullptr;
    };
    const Refused cases[] = {
        {"用户类别设置",
         {{"pay_user", "0.35"}, {"pay_depart", "0.70"}},
         "用户类别 管理人员(01) 的个人负担比例与部门负担比例相加必须等于 1!",
         "select pay_user, pay_depart from BA_userkind order by userkindid"},
        {"餐次信息设置",
         {{"price", "6.5"}, {"repastid", ""}},
         "第1行，餐次编号不能为空!",
         "select repastid, price from BA_repasts order by repastid"},
        {"单位信息设置", {{"corpname", ""}}, "公司名称不能为空!", "select corpname from BA_Corp"},
        {"车辆派车登记（备用：单车）",
         {{"cc_memo", "ab"}},
         "车牌",
         "select count(*) from vx_car_Vehicle_management",
         "w_order_chooser"},
        {"报账登记（备用）：核对承运单",
         {{"unit", ""}},
         "运输公司'' 字段不能为空!",
         "select unit, selfno from vx_car_Vehicle_management order by yw_code",
         "w_trip_chooser"},
    };
    for (const Refused& refused : cases) {
        SCOPED_TRACE(refused.caption);
        const MenuEntry& entry = entry_captioned(refused.caption);
        const Rows before = rows(refused.books);
        const auto work = [&](const Screen& window) {
            const Cells cells = window.cells();
            for (const auto& [column, text] : refused.typed) cells.type(1, column, text);
            window.click("保存");
            const QString first = said();
            for (const bool by_key : {true, false}) {
                will_answer(Answer::yes);
                by_key && tabs->currentWidget() == &window.window()
                    ? window.press(Qt::Key_W, Qt::ControlModifier)
                    : window.close();
                const QString told = said();
                EXPECT_TRUE(told.startsWith("保存所做的改变吗? | ")) << told.toStdString();
                EXPECT_TRUE(told.contains(refused.refusal)) << told.toStdString();
                EXPECT_TRUE(first.contains(refused.refusal)) << first.toStdString();
                ASSERT_TRUE(window.is_open());
                for (const auto& [column, text] : refused.typed)
                    EXPECT_EQ(Values{cells.value(1, column).or_else("")}, Values{text}) << column;
            }
            will_answer(Answer::no);
            window.close();
            EXPECT_EQ(said(), "保存所做的改变吗?") << "the answer 否";
            EXPECT_FALSE(window.is_open());
        };
        const bool is_tab = find_menu_entry(entry.class_name) && QString(refused.caption).endsWith("设置") &&
                            QString(refused.caption) != "单位信息设置";
        work_in(frame, entry, refused.chooser, !is_tab, work);
        EXPECT_EQ(tabs->count(), 1);
        EXPECT_EQ(rows(refused.books), before);
    }
}

// The documents of the menu ask the same, at a new document: typed into, Esc keeps them open without a word,
// 取消 at the question keeps the typing, and 否 closes without storing it. Untouched, a new document closes
// without a question, also a return report, whose date and income the program fills onto the stored trip.
TEST_P(Closing, EveryDocumentOfTheMenuAsksTooAndNoClosesWithoutStoring) {
    add_sample_data(db);
    MainFrame frame;
    frame.show();
    auto* tabs = frame.findChild<QTabWidget*>();
    struct Document {
        const char* caption;
        const char* data_object;
        const char* column;
        bool is_dialog;
        const char* chooser = nullptr;
    };
    const Document documents[] = {
        {"货运调度：新增", "dw_car_dispatch_main", "memo", true},
        {"车辆派车登记（备用：单车）", "dw_car_plan_register_tip", "cc_memo", true, "w_order_chooser"},
        {"报账登记（备用）：自填包车费", "dw_car_return_account_main", "hc_memo", true, "w_trip_chooser"},
        {"报账登记（备用）：核对承运单", "dw_car_return_account_main", "hc_memo", true, "w_trip_chooser"},
        {"应收运费结算：新增", "dw_finance_receivable_main", "memo", true},
        {"客户费用登记", "dw_car_cw_custom_fy", "bz", true},
        {"客户预收款", "dw_car_cw_custom_ys", "bz", false},
        {"应付费用", "dw_car_cw_business_fy", "bz", false},
        {"预付款登记", "dw_car_cw_business_yf", "bz", false},
        {"应付运费结算（备用：单据式）", "dw_finance_payable_main", "memo", false},
        {"应付加油结算（备用：无优惠）", "dw_gas_payable_main", "memo", true},
        {"应付维修结算（备用：无优惠）", "dw_repair_payable_main", "memo", true},
        {"应付配件采购结算（备用：无优惠）", "dw_partssale_payable_main", "memo", true},
        {"采购入库", "dw_car_boutique_cg_storage_main", "memo", false},
        {"销售出库", "dw_car_boutique_xs_storage_main", "memo", false},
        {"精品采购退货", "dw_car_boutique_cg_return_main", "memo", false},
        {"用户信息：新增", "d_info_ba_user", "username", true},
    };
    const auto stored_rows = [&] { return rows("select count(*) from vx_car_Vehicle_management"); };
    for (const Document& document : documents)
        for (const bool touched : {false, true}) {
            SCOPED_TRACE(
                QString("%1, %2").arg(document.caption, touched ? "typed into" : "untouched").toStdString());
            const MenuEntry& entry = entry_captioned(document.caption);
            const QString question = entry.class_name == "w_main_ba_user_info_bak1016"
                                         ? "数据未保存，是否保存?"
                                         : "保存所做的改变吗?";
            const Rows before = stored_rows();
            const auto work = [&](const Screen& window) {
                if (!touched) {
                    document.is_dialog ? window.click("关闭") : window.press(Qt::Key_W, Qt::ControlModifier);
                    EXPECT_EQ(said(), "");
                    EXPECT_FALSE(window.is_open());
                    return;
                }
                const Cells cells = window.cells(document.data_object);
                cells.type(1, document.column, "ab");
                window.press(Qt::Key_Escape);
                EXPECT_EQ(said(), "") << "Esc";
                ASSERT_TRUE(window.is_open()) << "Esc";
                will_answer(Answer::cancel);
                document.is_dialog ? window.click("关闭") : window.press(Qt::Key_W, Qt::ControlModifier);
                EXPECT_EQ(said(), question);
                ASSERT_TRUE(window.is_open());
                EXPECT_EQ(cells.value(1, document.column), "ab");
                will_answer(Answer::no);
                document.is_dialog ? window.close() : close_by(frame, window, Way::tab_button);
                EXPECT_EQ(said(), question);
                EXPECT_FALSE(window.is_open());
            };
            work_in(frame, entry, document.chooser, document.is_dialog, work);
            EXPECT_EQ(tabs->count(), 1);
            EXPECT_EQ(stored_rows(), before);
        }
}

// The forms of an account and of one's own password ask as every window does, over any line typed into: Esc
// keeps them open without a question, the title bar asks, and 是 presses 确定, whose refusal keeps the form
// and its typing; 否 closes without storing. Their 取消 drops the typing without a question, as 取消 does in
// every dialog. The question names no password.
TEST_P(Closing, TheAccountAndPasswordFormsAskBeforeTheyCloseOverWhatWasTyped) {
    ASSERT_TRUE(add_account(db, current_user(), {{"lisi", "李四", "8"}, false, "old"}));
    auto users = open("w_user_list");
    struct Form {
        const char* class_name;
        std::vector<std::pair<const char*, const char*>> typed;  // by the lines' captions
        std::pair<const char*, const char*> refused;  // typed over one of them, for 是 to be refused
        const char* refusal;
        std::function<bool()> is_stored;
    };
    const Form forms[] = {
        {"w_user_account",
         {{"姓名", "王五"}, {"工号", "0005"}, {"密码", "s3cret"}, {"确认密码", "s3cret"}},
         {"工号", "00051"},
         "工号：最多只能输入 4 个字",
         [&] { return rows("select username from tuser where userid = 'clerk'") == Rows{{"王五"}}; }},
        {"w_modify_password",
         {{"原密码", "old"}, {"新密码", "n3w"}, {"确认新密码", "n3w"}},
         {"确认新密码", "n3x"},
         "两次输入的密码不一致!",
         [&] { return authenticate(db, "lisi", "n3w").has_value(); }},
    };
    enum class End { cancel_button, no, yes };
    for (const Form& form : forms) {
        for (const End end : {End::cancel_button, End::no, End::yes}) {
            SCOPED_TRACE(QString("%1, end %2").arg(form.class_name).arg(int(end)).toStdString());
            const auto work = [&](const Screen& window) {
                for (const auto& [caption, text] : form.typed) window.fill(caption, text);
                window.press(Qt::Key_Escape);
                EXPECT_EQ(said(), "") << "Esc";
                EXPECT_EQ(QToolTip::text(), "有未保存的内容，Esc 不会关闭此窗口");
                ASSERT_TRUE(window.is_open()) << "Esc";
                if (end == End::cancel_button) {
                    window.click("取消");
                    EXPECT_EQ(said(), "");
                } else if (end == End::no) {
                    will_answer(Answer::no);
                    window.close();
                    EXPECT_EQ(said(), "保存所做的改变吗?");
                } else {
                    window.fill(form.refused.first, form.refused.second);
                    will_answer(Answer::cancel);
                    window.close();
                    EXPECT_EQ(said(), "保存所做的改变吗?");
                    ASSERT_TRUE(window.is_open());
                    will_answer(Answer::yes);
                    window.close();
                    EXPECT_EQ(said(), QString("保存所做的改变吗? | ") + form.refusal);
                    ASSERT_TRUE(window.is_open());
                    for (const auto& [caption, text] : form.typed) window.fill(caption, text);
                    will_answer(Answer::yes);
                    window.close();
                    const QString told = said();
                    EXPECT_TRUE(told.startsWith("保存所做的改变吗?")) << told.toStdString();
                    for (const auto& [caption, text] : form.typed)
                        EXPECT_FALSE(told.contains(text) && QString(caption).contains("密码")) << caption;
                }
                EXPECT_FALSE(window.is_open());
            };
            if (QString(form.class_name) == "w_user_account") {
                on_dialog(form.class_name, work);
                users.click("修改");
            } else {
                start_session(authenticate(db, "lisi", "old").value());
                work(open(form.class_name));
            }
            settle();
            EXPECT_EQ(form.is_stored(), end == End::yes);
        }
    }
}

// The log-in asks nothing: Esc and the title bar close it over what was typed, and no one signs in.
TEST_P(Closing, TheLogInClosesOverWhatWasTypedWithoutAQuestion) {
    for (const bool by_esc : {true, false}) {
        on_dialog("w_login", [&](const Screen& form) {
            form.fill("登录名", "clerk");
            form.fill("密码", "x");
            by_esc ? form.press(Qt::Key_Escape) : form.close();
            EXPECT_FALSE(form.is_open());
        });
        EXPECT_FALSE(sign_in());
        EXPECT_EQ(said(), "");
    }
}

// A desk stays open all day: a window that is closed leaves nothing behind, in the frame or in the program,
// however often the menu is gone through. Choosers are cancelled; what a window tells as it opens is read.
TEST_P(Closing, EveryEntryOfTheMenuLeavesNothingBehindOnceClosed) {
    add_sample_data(db);
    MainFrame frame;
    frame.show();
    auto* tabs = frame.findChild<QTabWidget*>();
    work_response_window = [](Window& dialog) { dialog.close(); };
    standing_answer = Answer::ok;
    const auto round = [&] {
        for (const MenuGroup& group : main_menu())
            for (const MenuEntry& entry : group.entries) {
                if (entry.class_name.isEmpty()) continue;
                frame.open_entry(entry);
                settle();
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* window = dynamic_cast<Window*>(widget); window && window->isVisible())
                        window->close();
                for (int tab = tabs->count() - 1; tab > 0; --tab) Q_EMIT tabs->tabCloseRequested(tab);
                ASSERT_EQ(tabs->count(), 1) << entry.caption.toStdString();
                settle();
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
    };
    const auto left = [&] {
        return std::pair(QApplication::allWidgets().size(), qApp->findChildren<QObject*>().size());
    };
    // What the first opening of a window makes once for the whole program stays.
    round();
    const auto after_one = left();
    round();
    EXPECT_EQ(left(), after_one);
    said();
}

// The main frame, shown, whose boxes show as they do at a desk.
class Frame : public Closing {
protected:
    Frame() {
        add_sample_data(db);
        frame.show();
        activate(frame);
    }

    std::optional<Screen> open_tab(const QString& class_name) {
        frame.open_entry(*find_menu_entry(class_name));
        settle();
        return Screen(*static_cast<Window*>(tabs->currentWidget()));
    }

    // Real boxes show while `action` runs, answered as a clerk would, each box once as it shows, by the
    // captions of their buttons in turn, or "Esc" for the key. The answers wait for their boxes, however long
    // a save between two boxes takes on a busy machine. What the boxes said, joined by " | ".
    static QString with_real_boxes(const std::vector<QString>& presses, const std::function<void()>& action) {
        QTimer answering_boxes;
        QPointer<QWidget> answered, shown;
        QElapsedTimer since;
        QStringList told;
        size_t next = 0;
        QObject::connect(&answering_boxes, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || box == answered || next == presses.size()) return;
            // Once the clerk has read it.
            if (box != shown) {
                shown = box;
                return since.start();
            }
            if (since.elapsed() < unseen_for_ms + 50) return;
            answered = box;
            if (auto* message = qobject_cast<QMessageBox*>(box)) told << message->text();
            const QString& press = presses[next++];
            if (press == "Esc") return QTest::keyClick(box, Qt::Key_Escape);
            for (auto* button : box->findChildren<QPushButton*>())
                if (button->text().startsWith(press)) return button->click();
        });
        answering_boxes.start(20);
        const auto answering = std::exchange(answer_message, nullptr);
        action();
        answer_message = answering;
        answering_boxes.stop();
        EXPECT_EQ(next, presses.size()) << "boxes left unanswered";
        settle();
        return told.join(" | ");
    }

    // A key typed as the window system hands it on, to whatever has the keyboard in the window of `in`.
    void key(Qt::Key key, const QWidget* in = nullptr) {
        QTest::keyClick((in ? in->window() : &frame)->windowHandle(), key);
        settle();
    }

    MainFrame frame;
    QTabWidget* const tabs = frame.findChild<QTabWidget*>();
};

// Two tabs of the main frame, each typed into: 部门信息设置 behind, with a name taken in, and 餐次信息设置 in
// front, with its typing still in the cell.
class TwoTabs : public Frame {
protected:
    TwoTabs() {
        departments = open_tab("w_main_ba_depart");
        departments->cells().type(2, "deptname", "dep");
        meals = open_tab("w_main_ba_repasts");
    }

    std::optional<Screen> departments, meals;
};
ON_BOTH_DATABASES(TwoTabs);

// 退出 asks of one tab and then of the next, box after box: answered 取消, the program stays, and the keys
// typed next go on in the field of the tab that asked, also where no window manager hands the keyboard back.
TEST_P(TwoTabs, TheKeysAfterTheQuestionsAtLeavingGoOnInTheTabThatStays) {
    meals->cells().key_in(2, "price", "6.5");
    with_real_boxes({"是", "确定", "Esc"}, [&] { frame.close(); });
    ASSERT_FALSE(meals->is_open());
    ASSERT_TRUE(departments->is_open());
    EXPECT_EQ(rows("select price from BA_repasts where repastid = '02'"), Rows{{"6.50"}});
    key(Qt::Key_X);
    const DataWindow& cells = departments->cells().control();
    // Typed before the window had the keyboard back, the key is held and typed there once it has.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cells.has_pending_text(); }, 10000));
    EXPECT_EQ(cells.edit_text(), "x");
}

// The ✕ of a tab behind another asks about that tab's typing, not the one in front: it comes to the front
// first, and stays there when the answer keeps it; closed, the tab that was in front comes back as it was,
// the keys typed next going on with its typing.
TEST_P(TwoTabs, ATabClosedFromBehindAsksInFront) {
    meals->cells().key_in(2, "memo", "ab");
    const auto click_cross = [&] {
        const int tab = tabs->indexOf(&departments->window());
        QTest::mouseClick(tabs->tabBar()->tabButton(tab, QTabBar::RightSide), Qt::LeftButton);
        settle();
    };
    QWidget* asked_in_front = nullptr;
    const auto answering = answer_message;
    answer_message = [&](const Message& message) {
        asked_in_front = tabs->currentWidget();
        return answering(message);
    };
    will_answer(Answer::cancel);
    click_cross();
    answer_message = answering;
    EXPECT_EQ(said(), "保存所做的改变吗?");
    EXPECT_EQ(asked_in_front, &departments->window());
    EXPECT_EQ(tabs->currentWidget(), &departments->window());
    open_tab("w_main_ba_repasts");
    with_real_boxes({"是", "确定"}, click_cross);
    EXPECT_FALSE(departments->is_open());
    EXPECT_EQ(tabs->currentWidget(), &meals->window());
    EXPECT_EQ(rows("select deptname from BA_depart where deptid = '02'"), Rows{{"dep"}});
    const DataWindow& cells = meals->cells().control();
    EXPECT_EQ(cells.current_item(), cells.object().index_of("memo"));
    key(Qt::Key_C);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cells.edit_text() == "abc"; }, 10000));
    EXPECT_EQ(cells.edit_text(), "abc");
    will_answer(Answer::no);
    meals->press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(said(), "保存所做的改变吗?");
}

// Keys typed on at once after Ctrl+W reach its question before the clerk could have read it, and wait for
// his answer. Where it keeps the tab, they go on in its field; where it closes the tab, they were typed for a
// window that is gone and are dropped, and not typed into the tab that comes forward in its place.
TEST_P(TwoTabs, KeysTypedAheadOfTheQuestionAtClosingGoOnlyToTheTabTheyWereTypedFor) {
    const struct {
        const char* answer;
        QKeyCombination key;
        bool closes;
        // What the memo holds then, on the screen where the tab stays, or in the books.
        QString memo;
    } cases[] = {
        {"取消", Qt::Key_Escape, false, "abnk"},
        {"否", Qt::ALT | Qt::Key_N, true, {}},
        {"是", Qt::Key_Y, true, "ab"},
    };
    const QString memo_stored = "select memo from BA_repasts where repastid = '02'";
    const Rows stored_before = rows(memo_stored);
    const auto type_into = [](QWidget*, QKeyCombination key) { type_ahead({key}); };
    const DataWindow& behind = departments->cells().control();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        if (!meals->is_open()) meals = open_tab("w_main_ba_repasts");
        meals->cells().key_in(2, "memo", "ab");
        const QString typed_behind = behind.edit_text();
        const auto answering = std::exchange(answer_message, nullptr);
        QTimer watch;
        QPointer<QWidget> seen;
        bool asked = false;
        watch.callOnTimeout([&] {
            QWidget* const box = QApplication::activeModalWidget();
            if (!box || box == seen) return;
            seen = box;
            // The question, then after 是 the notice of the save, each answered once the clerk has read it.
            const bool question = !std::exchange(asked, true);
            if (question)
                for (const Qt::Key key : {Qt::Key_N, Qt::Key_K}) type_into(box, key);
            QTimer::singleShot(unseen_for_ms + 100, box,
                               [&, box, question] { type_into(box, question ? c.key : Qt::Key_Return); });
        });
        watch.start(1);
        meals->press(Qt::Key_W, Qt::ControlModifier);
        answer_message = answering;
        settle();
        QTest::qWait(200);
        settle();
        EXPECT_EQ(meals->is_open(), !c.closes);
        if (!c.closes) {
            EXPECT_EQ(meals->cells().control().edit_text(), c.memo);
        }
        EXPECT_EQ(behind.edit_text(), typed_behind) << "typed into the tab behind";
        EXPECT_EQ(rows(memo_stored), c.closes && !c.memo.isEmpty() ? Rows{{c.memo}} : stored_before);
        if (meals->is_open()) {
            standing_answer = Answer::no;
            meals->press(Qt::Key_W, Qt::ControlModifier);
            standing_answer.reset();
            said();
        }
    }
}

using ClosingOverARefusal = Frame;
ON_BOTH_DATABASES(ClosingOverARefusal);

// Answered 是 at the question of a close, a save that is refused puts the cursor where the same refusal from
// 保存 puts it, whichever way the window was closed: into the field that it names, on its line, on the page
// that holds it, and the key typed after the box lands there, not in the field that the clerk left.
TEST_P(ClosingOverARefusal, TheKeyAfterTheRefusalLandsInTheFieldThatItNames) {
    struct Refused {
        const char* caption;                        // of the menu entry
        std::function<void(const Screen&)> typing;  // so that the save is refused
        const char* refusal;                        // what the box says, to begin with
        const char* object;                         // where it puts the cursor
        int row;
        const char* column;
        Qt::Key key = Qt::Key_Z;
        const char* question = "保存所做的改变吗?";
        bool is_dialog = false;
        const char* chooser = nullptr;
    };
    const Refused cases[] = {
        {"销售出库", [](const Screen& window) { window.cells().key_in(1, "selfno", "ab"); },
         "'客户名称' 字段不能为空!", "dw_car_boutique_xs_storage_main", 1, "supplier_name"},
        {"采购入库", [](const Screen& window) { window.cells().key_in(1, "selfno", "ab"); },
         "'客户名称' 字段不能为空!", "dw_car_boutique_cg_storage_main", 1, "supplier_name"},
        {"用户类别设置", [](const Screen& window) { window.cells().key_in(1, "pay_user", "0.35"); },
         "用户类别 管理人员(01)", "d_info_ba_userkind", 1, "pay_depart", Qt::Key_7},
        {"部门信息设置",
         [](const Screen& window) {
             window.click("新增");
             window.cells().key_in(window.cells().control().current_row(), "deptid", "01");
             window.cells().key_in(1, "memo", "ab");
         },
         "第1行", "dw_car_department", 1, "deptid", Qt::Key_9},
        {"基础资料维护",
         [](const Screen& window) {
             const Cells cells = window.cells();
             const Value plate = cells.value(1, "车牌号码");
             window.click("新增");
             cells.key_in(cells.control().current_row(), "车牌号码", plate.text());
             cells.key_in(1, "座位数量", "33");
         },
         "第1行，车牌号码“浙A10001”已经存在!", "dw_master_vehicles", 1, "车牌号码"},
        {"客户预收款", [](const Screen& window) { window.cells().key_in(1, "bz", "ab"); },
         "'客户编号' 字段不能为空!", "dw_car_cw_custom_ys", 1, "kh_code"},
        {"用户信息：新增",
         [](const Screen& window) {
             window.cells().type(1, "userid", "");
             window.cells().key_in(1, "username", "ab");
         },
         "用户编号不能为空!", "d_info_ba_user", 1, "userid", Qt::Key_9, "数据未保存，是否保存?", true},
        {"报账登记（备用）：自填包车费",
         [](const Screen& window) {
             const Cells fuel = window.cells("dw_car_return_gas_list");
             fuel.right_click(1, "新增");
             fuel.type(1, "beforeprice", "7.50");
             window.click("违章登记");
             window.cells("dw_car_return_account_main").key_in(1, "hc_memo", "ab");
         },
         "第1行,'加油站' 字段不能为空!", "dw_car_return_gas_list", 1, "gas_station", Qt::Key_Z,
         "保存所做的改变吗?", true, "w_trip_chooser"},
    };
    enum class Way { ctrl_w, cross_from_behind, leaving, close_button, title_bar };
    for (const Refused& refused : cases) {
        const MenuEntry& entry = entry_captioned(refused.caption);
        for (const Way way : refused.is_dialog
                                 ? std::vector{Way::close_button, Way::title_bar}
                                 : std::vector{Way::ctrl_w, Way::cross_from_behind, Way::leaving}) {
            SCOPED_TRACE(QString("%1, way %2").arg(refused.caption).arg(int(way)).toStdString());
            const auto work = [&](const Screen& window) {
                refused.typing(window);
                std::vector<QString> presses{"是", "确定"};
                std::function<void()> close;
                switch (way) {
                    case Way::ctrl_w: close = [&] { window.press(Qt::Key_W, Qt::ControlModifier); }; break;
                    case Way::cross_from_behind:
                        close = [&] {
                            tabs->setCurrentIndex(0);
                            settle();
                            const int tab = tabs->indexOf(&window.window());
                            QTest::mouseClick(tabs->tabBar()->tabButton(tab, QTabBar::RightSide),
                                              Qt::LeftButton);
                            settle();
                        };
                        break;
                    case Way::leaving:
                        // Another tab, asked first, saves and closes; then this one comes forward and asks.
                        open_tab("w_main_ba_repasts")->cells().key_in(2, "memo", refused.caption);
                        presses.insert(presses.begin(), {"是", "确定"});
                        close = [&] {
                            frame.close();
                            settle();
                        };
                        break;
                    case Way::close_button: close = [&] { window.click("关闭"); }; break;
                    case Way::title_bar: close = [&] { window.close(); }; break;
                }
                const QString told = with_real_boxes(presses, close);
                EXPECT_TRUE(told.contains(QString(refused.question) + " | " + refused.refusal))
                    << told.toStdString();
                ASSERT_TRUE(window.is_open());
                const DataWindow& named = window.cells(refused.object).control();
                key(refused.key, &window.window());
                EXPECT_TRUE(QTest::qWaitFor([&] { return named.has_pending_text(); }, 5000));
                EXPECT_EQ(named.current_row(), refused.row);
                EXPECT_EQ(named.item(named.current_item()).name, refused.column);
                EXPECT_EQ(named.edit_text(), QKeySequence(refused.key).toString().toLower());
                window.press(Qt::Key_Escape);
                standing_answer = Answer::no;
                window.close();
                standing_answer.reset();
                said();
                EXPECT_FALSE(window.is_open());
            };
            work_in(frame, entry, refused.chooser, refused.is_dialog, work);
            if (way == Way::leaving) frame.show();
            EXPECT_EQ(tabs->count(), 1);
        }
    }
}

}  // namespace
