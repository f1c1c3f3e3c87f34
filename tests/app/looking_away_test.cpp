// What the clerk is typing stays his while he looks elsewhere: at another tab, or another page of his window.

#include <xcb/xcb.h>

#include <QAbstractEventDispatcher>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include "app/frame/main_frame.h"
#include "app/frame/menu.h"
#include "runtime/window/popup_menu.h"
#include "schema/schema.h"
#include "tests/support/office.h"

namespace {

class LookingAway : public Office {
protected:
    LookingAway() { add_sample_data(db); }

    // Types `parts` into the field that `start` puts the cursor in, its first part before anything else and
    // each other after one of the looks elsewhere: each time, the field shows what was typed so far, as
    // typed, with the caret at its end.
    static void type_looking_away(const std::function<void(const QString& first)>& start,
                                  const QStringList& parts,
                                  const std::vector<std::pair<const char*, std::function<void()>>>& aways) {
        ASSERT_EQ(parts.size(), int(aways.size()) + 1);
        start(parts.front());
        QString typed = parts.front();
        for (size_t i = 0; i < aways.size(); ++i) {
            SCOPED_TRACE(aways[i].first);
            aways[i].second();
            settle();
            auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(line, nullptr) << "the cursor is in no field";
            EXPECT_EQ(line->text(), typed) << "taken in while the clerk looked elsewhere";
            QTest::keyClicks(line, parts[int(i) + 1]);
            typed += parts[int(i) + 1];
            EXPECT_EQ(line->text(), typed);
        }
    }
};
ON_BOTH_DATABASES(LookingAway);

QTabWidget* pages_holding(const Cells& grid) {
    for (QWidget* holder = &grid.control(); holder; holder = holder->parentWidget())
        if (auto* pages = qobject_cast<QTabWidget*>(holder)) return pages;
    return nullptr;
}

Screen open_tab(MainFrame& frame, const char* class_name) {
    frame.open_entry(*find_menu_entry(class_name));
    settle();
    return Screen(*static_cast<Window*>(frame.findChild<QTabWidget*>()->currentWidget()));
}

// Closes with Esc the menu that the clerk has just asked for: one of the menu bar or, in a window of its own,
// which has no menu bar, the word that the menu is out of reach.
void close_menu_asked_for() {
    settle();
    QWidget* const menu = QApplication::activePopupWidget();
    if (!menu && !qobject_cast<QMenuBar*>(QApplication::focusWidget())) {
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : "no menu, and nothing said",
                  QString("主菜单要在关闭此窗口后才能使用"));
    }
    QTest::keyClick(menu ? menu : QApplication::focusWidget(), Qt::Key_Escape);
}

// A menu of the menu bar, opened by its keys (Alt+J), by Alt alone or by the mouse, and closed by Esc. A
// window of its own, that the opener waits for, keeps the mouse from the menu bar: a click there says that
// the menu is out of reach, as Alt does.
std::vector<std::pair<const char*, std::function<void()>>> menus_closed_by_esc(MainFrame& frame) {
    return {
        {"a menu opened by its keys and closed by Esc",
         [] {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_J, Qt::AltModifier);
             close_menu_asked_for();
         }},
        {"the menu bar taken by Alt alone and left by Esc",
         [] {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
             close_menu_asked_for();
         }},
        {"a menu opened by the mouse and closed by Esc",
         [&frame] {
             QMenuBar* const bar = frame.menuBar();
             if (QApplication::activeModalWidget()) {
                 // Qt drops a click on a window that a window of its own blocks: the window system's click,
                 // taken before that, tells the clerk as Alt does.
                 xcb_button_press_event_t click{};
                 click.response_type = XCB_BUTTON_PRESS;
                 click.detail = 1;
                 click.event = xcb_window_t(frame.winId());
                 const QPoint at = bar->mapTo(&frame, bar->actionGeometry(bar->actions().at(5)).center());
                 click.event_x = int16_t(at.x());
                 click.event_y = int16_t(at.y());
                 qintptr result = 0;
                 QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &click,
                                                                         &result);
                 return close_menu_asked_for();
             }
             QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().at(5)).center());
             settle();
             ASSERT_NE(QApplication::activePopupWidget(), nullptr);
             QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
         }},
    };
}

// A document's header and its line, a date picker, a criterion, a card desk's amount and a wage item: a look
// at the start page, by a click or by Ctrl+Tab, at a window opened from the menu, by the mouse or by its
// keys, and closed with Ctrl+W, or at a menu closed by Esc, takes in nothing, formats nothing and moves no
// caret; the keys typed on
// coming back go on with the amount, which is taken in once the clerk leaves the field himself, and stored as
// he typed it.
TEST_P(LookingAway, AnAmountHalfTypedIsFinishedAfterALookAtAnotherTab) {
    MainFrame frame;
    frame.show();
    auto* tabs = frame.findChild<QTabWidget*>();
    const auto to_front = [&](int tab) {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tab).center());
    };
    const auto ctrl_tab = [&] {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : tabs, Qt::Key_Tab,
                        Qt::ControlModifier);
    };
    std::vector<std::pair<const char*, std::function<void()>>> aways = {
        {"首页, then the tab",
         [&] {
             QTest::mouseClick(frame.findChild<QToolButton*>("home"), Qt::LeftButton);
             settle();
             ASSERT_EQ(tabs->currentIndex(), 0);
             to_front(1);
         }},
        {"Ctrl+Tab there and back",
         [&] {
             ctrl_tab();
             settle();
             ASSERT_EQ(tabs->currentIndex(), 0);
             ctrl_tab();
         }},
        {"another window, closed with Ctrl+W",
         [&] {
             frame.open_entry(*find_menu_entry("w_car_state_view"));
             settle();
             ASSERT_EQ(tabs->count(), 3);
             QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : tabs, Qt::Key_W,
                             Qt::ControlModifier);
         }},
        {"the same by the keys of the menu",
         [&] {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::AltModifier);
             settle();
             for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) {
                 QTest::keyClick(QApplication::activePopupWidget(), key);
                 settle();
             }
             ASSERT_EQ(tabs->count(), 3);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
         }},
    };
    // The menu bar keeps no keyboard once its menu is closed: the letters typed next are no menu's.
    for (const auto& [how, menu] : menus_closed_by_esc(frame)) aways.emplace_back(how, menu);
    const auto in_cell = [](const char* data_object, const char* column) {
        return [=](const Screen& window, const QString& first) {
            window.cells(data_object).key_in(1, column, first);
        };
    };
    const auto cell = [](const char* data_object, const char* column) {
        return [=](const Screen& window) { return window.cells(data_object).value(1, column); };
    };
    const auto line = [](const char* label) {
        return [=](const Screen& window) -> Value {
            for (const QLabel* shown : window.window().findChildren<QLabel*>())
                if (auto* field = qobject_cast<QLineEdit*>(shown->buddy()); field && shown->text() == label)
                    return field->text();
            return null;
        };
    };
    // Each gives the number of the document saved.
    const auto saved_without_audit = [&](const Screen& form) {
        will_answer(Answer::no);
        form.click("保存");
        EXPECT_TRUE(said().startsWith("存盘成功!是否立即审核"));
        return form.value("yw_code");
    };
    const auto goods_in = [&](const Screen& form) {
        on_dialog("w_company_data_query",
                  [](Screen list) { list.cells().double_click(list.cells().find("purchase_no", "K101")); });
        activate(form.window());
        form.press(Qt::Key_F2);
        for (const auto& [column, text] : Fields{{"pjmc", "水泥"}, {"stock", "良渚一号库"}, {"sl", 10}})
            form.cells("dw_car_boutique_cg_storage_detail").type(1, column, text.text());
    };
    const auto goods_stored = [&](const char* column) {
        return [=, this](const Value& number) {
            return rows(
                QString("select %1 from vx_boutique_storage_main m join vx_boutique_storage_detail d on "
                        "d.yw_code = m.yw_code where m.yw_code = ?")
                    .arg(column),
                {number});
        };
    };
    const auto searched = [](const Screen& list) {
        list.click("检索");
        return list.cells().column("contract_code");
    };
    const struct {
        const char* window;
        std::function<void(const Screen&)> prepare;
        std::function<void(const Screen&, const QString& first)> start;
        QStringList parts;
        std::function<Value(const Screen&)> held;  // Once the clerk has left the field with Tab.
        Value left_as;
        std::function<Value(const Screen&)> finish;  // Saves, or searches.
        std::function<Rows(const Value& finished)> stored;
        Rows stored_rows;
    } cases[] = {
        {"w_car_boutique_cg_storage",
         goods_in,
         in_cell("dw_car_boutique_cg_storage_main", "装卸费"),
         {"1", "4", "5", "6", ".", "5", "0", ""},
         cell("dw_car_boutique_cg_storage_main", "装卸费"),
         "1456.50",
         saved_without_audit,
         goods_stored("m.装卸费, m.totalmoney"),
         {{"1456.50", "1456.50"}}},
        {"w_car_boutique_cg_storage",
         goods_in,
         in_cell("dw_car_boutique_cg_storage_detail", "by_4"),
         {"9", "3", "1", "2", ".", "2", "5", ""},
         cell("dw_car_boutique_cg_storage_detail", "by_4"),
         "9312.25",
         saved_without_audit,
         goods_stored("d.by_4"),
         {{"9312.25"}}},
        {"w_car_boutique_cg_storage",
         goods_in,
         in_cell("dw_car_boutique_cg_storage_main", "yw_date"),
         {"2024-", "03-0", "1 ", "10:", "30", ":", "00", ""},
         cell("dw_car_boutique_cg_storage_main", "yw_date"),
         DateTime(QDate(2024, 3, 1), QTime(10, 30)),
         saved_without_audit,
         goods_stored("m.yw_date"),
         {{DateTime(QDate(2024, 3, 1), QTime(10, 30))}}},
        {"w_driver_wages_list",
         nullptr,
         in_cell("", "缺勤工资"),
         {"1", "2", "0", "0", ".", "5", "0", ""},
         cell("", "缺勤工资"),
         "1200.50",
         [&](const Screen& list) {
             list.click("保存");
             EXPECT_EQ(said(), "存盘成功!");
             return list.cells().value(1, "code");
         },
         [&](const Value& code) {
             return rows("select 缺勤工资 from table_工资项目设置表 where code = ?", {code});
         },
         {{"1200.50"}}},
        {"w_main_card_money",
         [](const Screen& desk) { desk.cells("d_list_ic_info_main_select").click(1, "username"); },
         in_cell("d_free_money", "amount"),
         {"1", "1", "2", "3", ".", "4", "5", ""},
         cell("d_free_money", "amount"),
         "1123.45",
         [&](const Screen& desk) {
             will_answer(Answer::yes);
             desk.click("充值");
             EXPECT_THAT(said().toStdString(), testing::HasSubstr("确定要充值 1,123.45 吗?"));
             return null;
         },
         [&](const Value&) { return rows("select amount from IC_INFO_DETAIL order by id desc limit 1"); },
         {{"1123.45"}}},
        {"w_car_plan_register_list",
         nullptr,
         [](const Screen& list, const QString& first) { list.fill("合同编号", first); },
         {"H", "T", "-", "1", "0", "2", "4", ""},
         line("合同编号"),
         "HT-1024",
         [&](const Screen& list) {
             const Values found = searched(list);
             const auto count = qsizetype(found.size());
             return Value(count == std::ranges::count(found, Value("HT-1024")) ? count : 0);
         },
         [&](const Value& found) {
             return rows("select count(*) = ? from vx_car_sendplan_main where contract_code = 'HT-1024'",
                         {found});
         },
         {{true}}},
        {"w_car_plan_register_list",
         nullptr,
         [](const Screen& list, const QString& first) { list.fill("日期从", first); },
         {"2000", "-0", "1-", "0", "1", "", "", ""},
         line("日期从"),
         "2000-01-01",
         [&](const Screen& list) {
             const Values found = searched(list);
             const QDate until = QDate::fromString(line("至")(list).text(), "yyyy-MM-dd");
             return Value(
                 db.scalar("select count(*) = ? from vx_car_sendplan_main where yw_date >= ? and "
                           "yw_date < ?",
                           {qsizetype(found.size()), QDate(2000, 1, 1), until.addDays(1)}));
         },
         [&](const Value& matches) { return Rows{{matches}}; },
         {{true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.parts.join("").toStdString());
        const Screen window = open_tab(frame, c.window);
        if (c.prepare) c.prepare(window);
        type_looking_away([&](const QString& first) { c.start(window, first); }, c.parts, aways);
        window.press(Qt::Key_Tab);
        EXPECT_EQ(c.held(window), c.left_as);
        EXPECT_EQ(c.stored(c.finish(window)), c.stored_rows);
        standing_answer = Answer::no;
        window.close();
        standing_answer.reset();
        said();
        ASSERT_EQ(tabs->count(), 1);
    }
}

// Keys typed at once after answering a box, held until the window has the keyboard back, are typed as a hand
// types them: Ctrl+Shift+Tab to the tab where an amount was half typed puts the caret back at its end before
// the digits that follow go on with it, and a digit after them is not typed over the amount.
TEST_P(LookingAway, KeysTypedAfterABoxGoOnInTheTabThatTheyTurnTo) {
    MainFrame frame;
    frame.show();
    const Screen goods = open_tab(frame, "w_car_boutique_cg_storage");
    goods.cells("dw_car_boutique_cg_storage_main").key_in(1, "装卸费", "45");
    open_tab(frame, "w_car_state_view");
    activate(frame);
    const auto answering = std::exchange(answer_message, nullptr);
    // Once the clerk has read the box.
    QTimer::singleShot(unseen_for_ms + 50, [] {
        type_ahead({QKeyCombination(Qt::Key_Return), Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab,
                    QKeyCombination(Qt::Key_6), QKeyCombination(Qt::Key_7)});
    });
    tell("提示", "存盘成功!");
    answer_message = answering;
    const auto typed = [] {
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return line ? line->text() : QString();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return typed() == "4567"; }, 2000)) << typed().toStdString();
    settle();
    QTest::keyClicks(QApplication::focusWidget(), "8");
    EXPECT_EQ(typed(), "45678");
    EXPECT_EQ(goods.cells("dw_car_boutique_cg_storage_main").control().edit_text(), "45678");
}

// The same for the pages of a window: in 回车报账, a look at another page by Ctrl+Tab or a click on its tab
// takes in nothing of a fuel line's price, and the page that comes back has the cursor where the clerk left
// it, also after a refusal there, so that the keys typed next mend the refused text.
TEST_P(LookingAway, APageThatComesBackHasTheTypingWhereTheClerkLeftIt) {
    MainFrame frame;
    frame.show();
    const Screen list = open_tab(frame, "w_car_return_account_list");
    list.cells().click(list.cells().find("cp", "浙A10001"));
    const Value trip = list.value("yw_code");
    on_dialog("w_car_return_account", [&](Screen form) {
        const Cells fuel = form.cells("dw_car_return_gas_list");
        fuel.right_click(1, "新增");
        QTabWidget* const pages = pages_holding(fuel);
        ASSERT_NE(pages, nullptr);
        const auto turn = [&](Qt::KeyboardModifiers back) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier | back);
            settle();
        };
        const auto click_page = [&](int page) {
            QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(page).center());
            settle();
            EXPECT_EQ(pages->currentIndex(), page);
        };
        const std::vector<std::pair<const char*, std::function<void()>>> aways = {
            {"Ctrl+Tab and Ctrl+Shift+Tab",
             [&] {
                 turn({});
                 EXPECT_EQ(pages->currentIndex(), 1);
                 turn(Qt::ShiftModifier);
             }},
            {"a click on 路卡登记, then on 加油登记",
             [&] {
                 click_page(3);
                 click_page(0);
             }},
        };
        type_looking_away([&](const QString& first) { fuel.key_in(1, "beforeprice", first); },
                          {"7", ".8", "5"}, aways);
        form.press(Qt::Key_Tab);
        EXPECT_EQ(fuel.value(1, "beforeprice"), "7.85");

        form.keys("1x");
        form.press(Qt::Key_Tab);
        for (const auto& [way, away] : aways) {
            SCOPED_TRACE(way);
            away();
            ASSERT_EQ(pages->currentIndex(), 0);
            form.keys("2");
            EXPECT_EQ(fuel.control().edit_text(), "2");
            form.press(Qt::Key_Home, Qt::ShiftModifier);
        }
        form.keys("10");
        fuel.type(1, "gas_station", "城北");
        form.click("保存");
    });
    list.click("登记");
    EXPECT_EQ(said(), "加油量：请输入正确的数字 | 存盘成功!");
    EXPECT_EQ(
        rows("select beforeprice, gas_volume, price from vx_car_gas_register where yw_code = ?", {trip}),
        (Rows{{"7.85", 10, "78.50"}}));
}

// Text that waits on a page behind, while the clerk works on another page of the window, is taken in by
// whatever takes in the window's typing, a button or closing; refused, its page comes forward with the cursor
// in its cell, and the keys typed next mend it there, not in the page that the clerk was looking at.
TEST_P(LookingAway, TextRefusedOnAPageBehindBringsItsPageForward) {
    MainFrame frame;
    frame.show();
    const Screen list = open_tab(frame, "w_car_return_account_list");
    list.cells().click(list.cells().find("cp", "浙A10001"));
    const std::pair<const char*, std::function<void(const Screen&)>> takings[] = {
        {"保存", [](const Screen& form) { form.click("保存"); }},
        {"打印", [](const Screen& form) { form.click("打印"); }},
        {"关闭", [](const Screen& form) { form.click("关闭"); }},
        {"Alt+C", [](const Screen& form) { form.press(Qt::Key_C, Qt::AltModifier); }},
    };
    on_dialog("w_car_return_account", [&](Screen form) {
        const Cells fuel = form.cells("dw_car_return_gas_list");
        const Cells fines = form.cells("dw_car_return_illegal_list");
        QTabWidget* const pages = pages_holding(fuel);
        ASSERT_NE(pages, nullptr);
        fuel.right_click(1, "新增");
        fuel.key_in(1, "gas_volume", "1x");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        settle();
        fines.right_click(1, "新增");
        fines.key_in(1, "fine_price", "30");
        form.press(Qt::Key_Tab);
        for (const auto& [way, take] : takings) {
            SCOPED_TRACE(way);
            QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
            settle();
            ASSERT_EQ(pages->currentIndex(), 1);
            take(form);
            settle();
            EXPECT_EQ(said(), "加油量：请输入正确的数字");
            EXPECT_TRUE(form.is_open());
            EXPECT_EQ(pages->currentIndex(), 0);
            EXPECT_TRUE(fuel.control().isAncestorOf(QApplication::focusWidget()));
            form.keys("1");
            EXPECT_EQ(fuel.control().edit_text(), "1");
            form.keys("x");
        }
        form.press(Qt::Key_Backspace);
        form.press(Qt::Key_Tab);
        EXPECT_EQ(fuel.value(1, "gas_volume"), 1);
        EXPECT_EQ(fines.value(1, "fine_price"), "30.00");
        standing_answer = Answer::no;
        form.click("关闭");
        standing_answer.reset();
    });
    list.click("登记");
    EXPECT_EQ(said(), "保存所做的改变吗?");
}

// A page turned to for the first time, that has no line yet, takes no key: the clerk who types there is told
// how to add one, and the line added by the keys he is told takes the next keys.
TEST_P(LookingAway, APageWithoutALineSaysHowToAddOne) {
    MainFrame frame;
    frame.show();
    const Screen list = open_tab(frame, "w_car_return_account_list");
    list.cells().click(list.cells().find("cp", "浙A10001"));
    on_dialog("w_car_return_account", [&](Screen form) {
        const Cells fuel = form.cells("dw_car_return_gas_list");
        QTabWidget* const pages = pages_holding(fuel);
        ASSERT_NE(pages, nullptr);
        form.press(Qt::Key_F6);
        for (const char* page : {"dw_car_return_gas_list", "dw_car_return_illegal_list",
                                 "dw_car_return_accident_list", "dw_car_return_roadcard_list"}) {
            SCOPED_TRACE(page);
            const Cells lines = form.cells(page);
            ASSERT_EQ(pages->currentWidget(), &lines.control());
            QToolTip::hideText();
            form.keys("5");
            EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(),
                      R"(这一页还没有记录：点右键或按 Shift+F10，选"新增")");
            // Enter takes the menu's first item, which stands ready.
            choose_from_menu = [](QMenu& menu) { return menu.actions().front(); };
            form.press(Qt::Key_F10, Qt::ShiftModifier);
            choose_from_menu = nullptr;
            settle();
            ASSERT_EQ(lines.row_count(), 1);
            QToolTip::hideText();
            form.keys("5");
            EXPECT_FALSE(QToolTip::isVisible());
            EXPECT_EQ(lines.control().edit_text(), "5");
            form.press(Qt::Key_Escape);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            settle();
        }
        standing_answer = Answer::no;
        form.click("关闭");
        standing_answer.reset();
    });
    list.click("登记");
    EXPECT_EQ(said(), "保存所做的改变吗?");
}

}  // namespace

namespace {

// The captions of the menu that `open` pops up, a row menu of the program's or a line's own, closed then
// with Esc as a clerk closes it.
QStringList menu_opened_by(const std::function<void()>& open) {
    auto captions = std::make_shared<QStringList>();
    const auto read = [captions](const QMenu& menu) {
        for (const QAction* action : menu.actions())
            if (!action->isSeparator() && action->isEnabled()) *captions << action->text();
    };
    choose_from_menu = [read](QMenu& menu) -> QAction* {
        read(menu);
        return nullptr;
    };
    QTimer::singleShot(50, [read] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            read(*menu);
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
    open();
    QTest::qWait(100);
    choose_from_menu = nullptr;
    settle();
    return *captions;
}

// A menu of the menu bar, asked for by its keys or by the mouse and closed by Esc, gives back with the
// keyboard what the clerk had typed and selected in the field, a form's amount, a date picker's date, a
// line's cell, or part of a text: what he types next replaces it, as it would have without the look at the
// menu, and never joins the amount that he meant to type over. The same in a tab of the frame and in a
// settlement note, which floats over its list as a window of its own: what he was typing there is not taken
// back by the Esc.
TEST_P(LookingAway, AMenuClosedByEscKeepsTheSelectionThatIsTypedOver) {
    MainFrame frame;
    frame.show();
    const auto in_tab = [&](const char* class_name) {
        return [this, &frame, class_name](const std::function<void(const Screen&)>& work) {
            const Screen form = open_tab(frame, class_name);
            work(form);
            standing_answer = Answer::no;
            form.close();
            standing_answer.reset();
        };
    };
    // Opened by 修改 from its list, on the note that is not yet audited.
    const auto in_note = [&](const char* list_class, const char* note_class, const char* headers) {
        return [&, list_class, note_class, headers](const std::function<void(const Screen&)>& work) {
            const Screen list = open_tab(frame, list_class);
            const Value number =
                db.scalar(QString("select yw_code from %1 where checkstates is null").arg(headers));
            list.cells().click(list.cells().find("yw_code", number));
            on_dialog(note_class, [&](Screen note) {
                ASSERT_TRUE(note.window().isWindow());
                work(note);
                standing_answer = Answer::no;
                note.close();
                standing_answer.reset();
            });
            activate(frame);
            list.click("修改");
            list.close();
        };
    };
    const struct {
        std::function<void(const std::function<void(const Screen&)>&)> in;
        const char* data_object;
        const char* column;
        const char* held;
        int from, length;  // What is selected: backwards where the length is negative.
        const char* typed;
        const char* shows;
    } cases[] = {
        {in_tab("w_car_boutique_xs_storage"), "dw_car_boutique_xs_storage_main", "装卸费", "30.00", 0, 5,
         "45", "45"},
        {in_tab("w_car_boutique_xs_storage"), "dw_car_boutique_xs_storage_main", "yw_date",
         "2026-12-31 14:01:38", 0, 19, "2025-01-02", "2025-01-02"},
        {in_tab("w_car_boutique_xs_storage"), "dw_car_boutique_xs_storage_main", "memo", "abcd", 3, -2, "X",
         "aXd"},
        {in_tab("w_car_boutique_xs_storage"), "dw_car_boutique_xs_storage_detail", "sl", "12", 0, 2, "7",
         "7"},
        {in_note("w_repair_payable_list", "w_repair_payable_main_new", "vx_repair_payable_main"),
         "dw_repair_payable_main", "memo", "pg77", 4, 0, "ab", "pg77ab"},
        {in_note("w_repair_payable_list", "w_repair_payable_main_new", "vx_repair_payable_main"),
         "dw_repair_payable_detail", "本次优惠金额", "12", 2, -1, "0", "10"},
        {in_note("w_finance_payable_list", "w_finance_payable_main", "vx_finance_payable_main"),
         "dw_finance_payable_detail", "付款金额", "1000", 0, 4, "800", "800"},
    };
    for (const auto& c : cases)
        c.in([&](const Screen& window) {
            for (const auto& [how, menu] : menus_closed_by_esc(frame)) {
                SCOPED_TRACE(std::string(c.column) + ", " + how);
                window.cells(c.data_object).key_in(1, c.column, c.held);
                auto* const line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                ASSERT_NE(line, nullptr);
                line->setSelection(c.from, c.length);
                menu();
                settle();
                ASSERT_EQ(QApplication::focusWidget(), line);
                EXPECT_EQ(line->text(), QString(c.held));
                QTest::keyClicks(line, c.typed);
                EXPECT_EQ(line->text(), QString(c.shows));
            }
        });
    said();
}

// Shift+F10 opens the menu that a right click opens, wherever one does: a list's row menu, a grid's at its
// current line, the edit menu of a form's field or a criterion at its caret. Its Esc closes only the menu,
// and the keys typed next go on in the field.
TEST_P(LookingAway, ShiftF10OpensTheMenuOfARightClick) {
    MainFrame frame;
    frame.show();
    const QString order =
        db.scalar("select yw_code from vx_car_sendplan_main where state = '未分配' order by yw_code limit 1")
            .text();
    const auto line_menu = [](const Screen&) {
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!line) return QStringList{"no line has the cursor"};
        return menu_opened_by([line] {
            QContextMenuEvent click(QContextMenuEvent::Mouse, line->rect().center(),
                                    line->mapToGlobal(line->rect().center()));
            QApplication::sendEvent(line, &click);
        });
    };
    const struct {
        const char* where;
        std::function<Screen()> start;  // Puts the cursor where the menu is asked for.
        std::function<QStringList(const Screen&)> right_click;
        bool typing;  // In a line, where the keys typed after the menu go on.
    } cases[] = {
        {"车辆状态表's list",
         [&] {
             const Screen board = open_tab(frame, "w_car_state_view");
             board.cells().click(2);
             return board;
         },
         [](const Screen& board) { return board.cells().right_click(2, ""); }, false},
        {"调度配送's lines",
         [&] {
             const Screen form = open("w_car_dispatch_register1", s_open{.s_event = "ADD", .ywcode = order});
             form.cells().click(2, "xz");
             form.cells("dw_car_dispatch_detail1").key_in(1, "cc_memo", "早");
             return form;
         },
         [](const Screen& form) { return form.cells("dw_car_dispatch_detail1").right_click(1, ""); }, true},
        {"其他支出's criterion",
         [&] {
             const Screen list = open_tab(frame, "w_other_expenditure_list");
             list.fill("单据编号", "ZC");
             return list;
         },
         line_menu, true},
        {"其他支出's form",
         [&] {
             const Screen form = open("w_other_expenditure_main", s_open{.s_event = "ADD"});
             form.cells().key_in(1, "cp", "浙A");
             return form;
         },
         line_menu, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const Screen window = c.start();
        QWidget* const cursor = QApplication::focusWidget();
        ASSERT_NE(cursor, nullptr);
        const auto* line = qobject_cast<QLineEdit*>(cursor);
        const QString before = line ? line->text() : QString();
        const QStringList right_clicked = c.right_click(window);
        ASSERT_FALSE(right_clicked.isEmpty()) << "a right click opens a menu there";
        ASSERT_EQ(QApplication::focusWidget(), cursor);
        EXPECT_EQ(menu_opened_by(
                      [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier); }),
                  right_clicked);
        EXPECT_TRUE(window.is_open()) << "the Esc closed only the menu";
        if (c.typing) {
            EXPECT_EQ(QApplication::focusWidget(), cursor);
            QTest::keyClicks(QApplication::focusWidget(), "1");
            EXPECT_EQ(line->text(), before + "1");
        }
        standing_answer = Answer::no;
        window.close();
        standing_answer.reset();
        said();
    }
}

}  // namespace
