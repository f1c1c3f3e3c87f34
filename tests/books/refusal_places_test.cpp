// A refusal that asks for a tick or a press first puts the cursor on that tick or button, so that the keys
// typed next give it: Space ticks the first row's 选择, or presses 读卡. Left in the field before, Space
// would wipe the amount there, and Enter press the same button again.

#include <QAbstractButton>

#include "host/documents/s_open.h"
#include "schema/schema.h"
#include "tests/support/office.h"

namespace {

class RefusalPlaces : public Office {
protected:
    RefusalPlaces() { add_sample_data(db); }
};
ON_BOTH_DATABASES(RefusalPlaces);

TEST_P(RefusalPlaces, ARefusalThatAsksForATickOrAButtonPutsTheCursorThere) {
    struct Case {
        const char* window;
        std::function<Screen()> open;
        std::function<void(const Screen&)> press;  // From a field before the tick or the button.
        QString refusal;
        QString ticks;  // The data object of the tick; none for a button.
        QString at;     // The tick's column, or the button's caption.
    };
    const Value order =
        db.scalar("select yw_code from vx_car_sendplan_main where state = '未分配' order by yw_code limit 1");
    const Case cases[] = {
        {"调度配送",
         [&] { return open("w_car_dispatch_register1", s_open{.s_event = "ADD", .ywcode = order.text()}); },
         [](const Screen& form) {
             form.fill("车牌", "浙A");
             form.press(Qt::Key_U, Qt::AltModifier);
         },
         "还没有选择车辆：请在上面的车辆列表中勾选“选择”，再保存。", "dw_car_dispatch_main1", "xz"},
        {"饭卡充值管理", [&] { return open("w_main_card_addmoney"); },
         [](const Screen& desk) {
             desk.cells("d_free_addmoney").key_in(1, "amount", "10");
             desk.press(Qt::Key_B, Qt::AltModifier);
         },
         "请先在列表里勾选要充值的卡!", "d_list_ic_info_main_select", "select_row"},
        {"卡充值",
         [&] { return open("w_response_money", QString("充值")); },
         [](const Screen& reader) {
             reader.cells("d_free_single_addmoney").key_in(1, "amount", "10");
             reader.click("充值");
         },
         "请先读卡!",
         {},
         "读卡"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.window);
        const Screen window = one.open();
        said();
        one.press(window);
        EXPECT_EQ(said(), one.refusal);
        if (one.ticks.isEmpty()) {
            auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            ASSERT_NE(button, nullptr) << "the cursor is on no button";
            EXPECT_TRUE(button->text().startsWith(one.at)) << button->text().toStdString();
        } else {
            const Cells ticks = window.cells(one.ticks);
            const DataWindow& control = ticks.control();
            EXPECT_TRUE(control.isAncestorOf(QApplication::focusWidget()) || control.hasFocus());
            EXPECT_EQ(control.current_row(), 1);
            EXPECT_EQ(control.item(control.current_item()).name, one.at);
            const Value before = ticks.value(1, one.at);
            window.press(Qt::Key_Space);
            EXPECT_NE(ticks.value(1, one.at), before) << "Space ticks it";
        }
        standing_answer = Answer::no;
        window.close();
        standing_answer.reset();
        said();
    }
}

}  // namespace
