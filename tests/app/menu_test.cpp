#include <QListWidget>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

#include "app/frame/main_frame.h"
#include "host/templates/chooser.h"
#include "schema/schema.h"
#include "tests/support/office.h"

namespace {

using Menu = Office;
ON_BOTH_DATABASES(Menu);

// What is left of 1366 x 768 under a title bar and beside a panel.
void expect_to_fit(const QWidget& window) {
    EXPECT_LE(window.minimumSizeHint().width(), 1350) << window.objectName().toStdString();
    EXPECT_LE(window.minimumSizeHint().height(), 700) << window.objectName().toStdString();
}

// Opens the menu entry of that class in a tab of the frame.
Screen open_tab(MainFrame& frame, const char* class_name) {
    frame.open_entry(*find_menu_entry(class_name));
    return Screen(*static_cast<Window*>(frame.findChild<QTabWidget*>()->currentWidget()));
}

TEST_P(Menu, EveryEntryOpensOnTheSampleDataFitsASmallScreenAndCloses) {
    add_sample_data(db);
    gl_maxage = 18;
    MainFrame frame;
    frame.show();
    auto* tabs = frame.findChild<QTabWidget*>();
    standing_answer = Answer::no;
    QString last_opened;
    work_response_window = [&](Window& dialog) {
        last_opened = dialog.objectName();
        expect_to_fit(dialog);
        dynamic_cast<Chooser*>(&dialog) ? Screen(dialog).click("确定") : Screen(dialog).close();
        EXPECT_TRUE(dialog.is_closed());
    };

    QSet<QString> captions;
    for (const QAction* group : frame.menuBar()->actions()) {
        for (QAction* entry : group->menu()->actions()) {
            if (entry->isSeparator() || entry->text() == "退出") continue;
            SCOPED_TRACE(entry->text().toStdString());
            EXPECT_FALSE(captions.contains(entry->text()));
            captions << entry->text();

            last_opened.clear();
            entry->trigger();
            settle();
            if (tabs->count() > 1) {
                entry->trigger();
                last_opened = tabs->currentWidget()->objectName();
                expect_to_fit(frame);
                tabs->currentWidget()->close();
            }
            for (QWidget* popup : QApplication::topLevelWidgets()) {
                if (!dynamic_cast<Window*>(popup) || !popup->isVisible()) continue;
                last_opened = popup->objectName();
                expect_to_fit(*popup);
                popup->close();
            }
            EXPECT_EQ(tabs->count(), 1);
            EXPECT_TRUE(find_menu_entry(last_opened));
            EXPECT_THAT(said().toStdString(), testing::AnyOf("", "保存所做的改变吗?"));
        }
    }
}

// Those that lists and forms open, such as a return report's form, as much as those of the menu.
TEST_P(Menu, EveryWindowFitsASmallScreen) {
    add_sample_data(db);
    standing_answer = Answer::no;
    work_response_window = [&](Window& dialog) {
        expect_to_fit(dialog);
        dialog.close();
    };
    for (const QString& class_name : registered_windows()) {
        if (class_name == "w_under_test") continue;
        try {
            const Screen window = open(class_name, s_open{.s_event = "ADD"});
            expect_to_fit(window.window());
            window.close();
        } catch (const Error&) {
            // A window that cannot open without what its opener gives it is looked at by its own tests.
        }
        said();
    }
}

TEST_P(Menu, SaysSoWhenThereIsNobodyToRemindOf) {
    MainFrame().open_entry(*find_menu_entry("w_popup_remind"));
    EXPECT_EQ(said(), "没有超龄的用户。");
}

// Going to another tab, by a click or Ctrl+Tab, or opening a window from the menu, takes in nothing of what
// the clerk is typing, and so refuses nothing: the other tab comes to the front without a word, and back, the
// keys go on with what he typed, which is refused, over its own tab, only once he leaves the field himself.
TEST_P(Menu, TextThatWouldBeRefusedWaitsBehindAnotherTab) {
    add_sample_data(db);
    MainFrame frame;
    frame.show();
    auto* tabs = frame.findChild<QTabWidget*>();
    frame.open_entry(*find_menu_entry("w_user_list"));
    const Screen vehicles = open_tab(frame, "w_basic_car_info_wh");
    using Move = std::function<void()>;
    const auto to_tab = [&](int other) -> Move {
        return [=] {
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(other).center());
        };
    };
    const auto from_menu = [&](const char* class_name) -> Move {
        return [&frame, class_name] { frame.open_entry(*find_menu_entry(class_name)); };
    };
    const auto by_key = [&](Qt::Key key) -> Move {
        return [=] { vehicles.press(key, Qt::ControlModifier); };
    };
    // 首页 is the button in the corner once other tabs are open.
    const Move moves[] = {[&] { QTest::mouseClick(frame.findChild<QToolButton*>("home"), Qt::LeftButton); },
                          to_tab(1),
                          by_key(Qt::Key_Tab),
                          by_key(Qt::Key_Backtab),
                          from_menu("w_car_cw_bus_fy"),
                          from_menu("w_user_list")};
    for (const Move& elsewhere : moves) {
        SCOPED_TRACE(&elsewhere - moves);
        vehicles.cells().key_in(1, "座位数量", "x");
        elsewhere();
        settle();
        EXPECT_EQ(said(), "");
        EXPECT_FALSE(vehicles.window().isVisible());
        to_tab(tabs->indexOf(&vehicles.window()))();
        settle();
        vehicles.keys("2");
        EXPECT_EQ(vehicles.cells().control().edit_text(), "x2");
        vehicles.press(Qt::Key_Tab);
        EXPECT_EQ(said(), "座位数量：请输入正确的数字");
        EXPECT_EQ(tabs->currentWidget(), &vehicles.window());
        vehicles.press(Qt::Key_Escape);
    }
    EXPECT_EQ(tabs->count(), 4);
}

// A refusal in the tab in front goes to a field of that tab, never to the like field of a tab behind it: a
// fee line's code goes to the 收支方式 of its own form.
TEST_P(Menu, ARefusalStaysInTheTabInFront) {
    add_sample_data(db);
    MainFrame frame;
    frame.show();
    auto* tabs = frame.findChild<QTabWidget*>();
    const Screen behind = open_tab(frame, "w_car_cw_bus_yf");
    const Screen front = open_tab(frame, "w_car_cw_bus_fy");
    front.type("gys_code", "D01");
    front.cells().key_in(1, "bz", "abc");
    front.press(Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(said(), "第1行,'代码' 字段不能为空!");
    EXPECT_EQ(tabs->currentWidget(), &front.window());
    const Cells header = front.cells("dw_car_cw_business_fy");
    EXPECT_TRUE(header.control().is_active());
    EXPECT_EQ(header.control().item(header.control().current_item()).name, "szfs");
    standing_answer = Answer::no;
    frame.close();
    standing_answer.reset();
    said();
}

TEST_P(Menu, ATabClosedOverRefusedTextSaysNoMore) {
    add_sample_data(db);
    MainFrame frame;
    frame.show();
    const Screen vehicles = open_tab(frame, "w_basic_car_info_wh");
    vehicles.cells().key_in(1, "座位数量", "x");
    // Neither Ctrl+W nor the tab's button goes on past the refusal to a question that the next keys answer.
    vehicles.press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(said(), "座位数量：请输入正确的数字");
    ASSERT_TRUE(vehicles.is_open());
    // Told once, the clerk who closes again goes: the refused text is taken back, and nothing else was typed.
    vehicles.close();
    EXPECT_EQ(said(), "");
    EXPECT_FALSE(vehicles.is_open());
}

// Ctrl+W closes the tab also from a field, which would otherwise take the key and do nothing with it.
TEST_P(Menu, CtrlWClosesATabFromAField) {
    MainFrame frame;
    frame.show();
    const Screen fees = open_tab(frame, "w_car_cw_bus_fy");
    fees.cells().key_in(1, "bz", "写了");
    will_answer(Answer::no);
    fees.press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(said(), "保存所做的改变吗?");
    EXPECT_FALSE(fees.is_open());
}

// Where the cursor stands: the data window, with its cell, or the plain control.
struct Standing {
    const QWidget* control = nullptr;
    int row = 0, item = -1;
    bool operator==(const Standing&) const = default;
};

Standing standing_in(const Window& window) {
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !window.isAncestorOf(focused)) return {};
    const QWidget* held = focused;
    const DataWindow* grid = nullptr;
    for (QWidget* holder = focused; holder && holder != &window; holder = holder->parentWidget())
        if (auto* control = dynamic_cast<DataWindow*>(holder)) grid = control;
    if (!grid) return {held};
    return {grid, grid->current_row(), grid->current_item()};
}

// A tab that comes back to the front, whichever way, has the cursor where the clerk left it: in the same
// field of the same line, so that the next keys go where they went before he looked elsewhere.
TEST_P(Menu, ATabThatComesBackHasTheCursorWhereTheClerkLeftIt) {
    add_sample_data(db);
    MainFrame frame;
    frame.show();
    auto* tabs = frame.findChild<QTabWidget*>();
    const std::pair<const char*, int> windows[] = {
        {"w_basic_car_info_wh", 4},       // its list of tables, then the grid
        {"w_car_cw_bus_fy", 3},           // a fee document
        {"w_main_ba_user", 1},            // a list beside a tree
        {"w_car_plan_register_list", 2},  // a list with its criteria
        {"w_main_ba_depart", 2},
    };
    using Away = std::function<void()>;
    const Away aways[] = {
        [&] {  // another window from the menu, closed with Ctrl+W
            frame.open_entry(*find_menu_entry("w_car_state_view"));
            settle();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : tabs, Qt::Key_W,
                            Qt::ControlModifier);
        },
        [&] {  // the start page, then the tab again
            QTest::mouseClick(frame.findChild<QToolButton*>("home"), Qt::LeftButton);
            settle();
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                              tabs->tabBar()->tabRect(tabs->count() - 1).center());
        },
    };
    for (const auto& [class_name, tabs_in] : windows) {
        SCOPED_TRACE(class_name);
        const Screen window = open_tab(frame, class_name);
        settle();
        for (int tab = 0; tab < tabs_in; ++tab) window.press(Qt::Key_Tab);
        settle();
        const Standing left = standing_in(window.window());
        ASSERT_NE(left.control, nullptr);
        for (const Away& away : aways) {
            SCOPED_TRACE(&away - aways);
            away();
            settle();
            ASSERT_EQ(tabs->currentWidget(), &window.window());
            EXPECT_TRUE(left == standing_in(window.window()));
        }
        standing_answer = Answer::no;
        window.close();
        settle();
    }
}

// What the clerk was typing as he looked elsewhere is there to go on with when his tab comes back, whichever
// way: the caret where he left it, nothing of his text selected for the next key to type over, and what he
// had selected still selected. In a grid's cell, a criterion and a card desk's amount.
TEST_P(Menu, TypingGoesOnWhereItStoppedWhenTheTabComesBack) {
    add_sample_data(db);
    MainFrame frame;
    frame.show();
    auto* tabs = frame.findChild<QTabWidget*>();
    const auto focused_text = [] {
        QWidget* focused = QApplication::focusWidget();
        if (auto* line = qobject_cast<QLineEdit*>(focused)) return line->text();
        return QString("(no text box)");
    };
    const auto select_back = [](const Screen& window) { window.press(Qt::Key_Home, Qt::ShiftModifier); };
    const auto in_tab = [&](const char* class_name) {
        return [&, class_name] {
            open_tab(frame, class_name);
            settle();
            return Screen(*static_cast<Window*>(tabs->currentWidget()));
        };
    };
    const auto in_cell = [](int row, const char* column) {
        return [=](const Screen& window) { window.cells().key_in(row, column, "ab"); };
    };
    const struct {
        std::function<Screen()> open;
        std::function<void(const Screen&)> type_ab;
        std::function<void(const Screen&)> then = nullptr;
        QString after_c = "abc";
        QString next_key = "c";
    } cases[] = {
        {in_tab("w_basic_car_info_wh"), in_cell(3, "登记编号")},
        {in_tab("w_basic_car_info_wh"), in_cell(3, "登记编号"), select_back, "c"},
        {in_tab("w_car_plan_register_list"), [](const Screen& window) { window.fill("合同编号", "ab"); }},
        // An amount is not taken in as "12.00" behind the other tab: the key typed on coming back makes 123.
        {in_tab("w_main_card_money"),
         [](const Screen& window) {
             window.cells("d_list_ic_info_main_select").click(1, "username");
             window.cells("d_free_money").key_in(1, "amount", "12");
         },
         nullptr, "123", "3"},
    };
    const std::function<void()> aways[] = {
        [&] {
            frame.open_entry(*find_menu_entry("w_car_state_view"));
            settle();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : tabs, Qt::Key_W,
                            Qt::ControlModifier);
        },
        [&] {
            QTest::mouseClick(frame.findChild<QToolButton*>("home"), Qt::LeftButton);
            settle();
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                              tabs->tabBar()->tabRect(tabs->count() - 1).center());
        },
        [&] {  // Ctrl+Tab to the start page and back
            for (const int reached : {0, 1}) {
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : tabs, Qt::Key_Tab,
                                Qt::ControlModifier);
                settle();
                ASSERT_EQ(tabs->currentIndex(), reached);
            }
        },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        const Screen window = c.open();
        for (const auto& away : aways) {
            SCOPED_TRACE(&away - aways);
            c.type_ab(window);
            if (c.then) c.then(window);
            settle();
            away();
            settle();
            ASSERT_EQ(tabs->currentWidget(), &window.window());
            window.keys(c.next_key);
            EXPECT_EQ(focused_text(), c.after_c);
        }
        standing_answer = Answer::no;
        while (tabs->count() > 1) {
            static_cast<Window*>(tabs->widget(tabs->count() - 1))->close();
            settle();
        }
        said();
    }
}

// 基础资料维护's Shift+F6 reaches the list of tables from wherever the cursor is, so that ↓ then chooses the
// table that 新增 adds a row to, even after the clerk has been in another window.
TEST_P(Menu, ShiftF6ReachesTheListOfTablesFromAnywhere) {
    MainFrame frame;
    frame.show();
    const Screen tables = open_tab(frame, "w_basic_car_info_wh");
    auto* kinds = tables.window().findChild<QListWidget*>({}, Qt::FindDirectChildrenOnly);
    settle();
    const std::function<void()> places[] = {
        [&] { tables.press(Qt::Key_Return); },  // into the grid
        [&] { tables.click("新增"); },          // on a new row's first cell
        [&] { kinds->setFocus(); },             // the list itself
        [&] {                                   // back from another window, which left the cursor in the grid
            tables.press(Qt::Key_Return);
            frame.open_entry(*find_menu_entry("w_car_state_view"));
            settle();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
        },
    };
    for (const auto& place : places) {
        SCOPED_TRACE(&place - places);
        place();
        settle();
        tables.press(Qt::Key_F6, Qt::ShiftModifier);
        EXPECT_TRUE(kinds->hasFocus());
    }
    standing_answer = Answer::no;
}

TEST_P(Menu, TheStartPageWrapsItsCardsAndFollowsTheCompanysName) {
    std::vector<MenuGroup> twice = main_menu();
    twice.insert(twice.end(), main_menu().begin(), main_menu().end());
    StartPage crowded(twice, nullptr);
    crowded.resize(1350, 640);
    crowded.show();
    settle();
    EXPECT_EQ(crowded.horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(crowded.widget()->rect().contains(crowded.widget()->childrenRect()));

    MainFrame frame;
    frame.show();
    on_dialog("w_s_bt_company", [](Screen form) {
        form.type("corpname", "远方运输");
        form.click("保存");
    });
    frame.open_entry(*find_menu_entry("w_s_bt_company"));
    EXPECT_EQ(frame.findChild<QLabel*>("company")->text(), "远方运输");
}

TEST_P(Menu, TheSampleBooksAddUp) {
    add_sample_data(db);
    for (const char* bill : {"应收金额 - coalesce(已收金额, 0) as rest from vx_ysgl_receivable_main",
                             "应付金额 - coalesce(已付金额, 0) as rest from vx_ysgl_payable_main"})
        for (const Record& found : db.query(QString("select yw_code, 已优惠总金额, 未付金额, ") + bill))
            EXPECT_EQ(found["rest"].decimal().rounded(2),
                      (found["已优惠总金额"].decimal() + found["未付金额"].decimal()))
                << found["yw_code"];
}

}  // namespace
