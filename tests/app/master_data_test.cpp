#include <QListWidget>

#include "app/master_data/master_tables.h"
#include "tests/support/office.h"

namespace {

class MasterData : public Office {
protected:
    void show(const QString& caption) {
        auto* kinds = window.window().findChild<QListWidget*>({}, Qt::FindDirectChildrenOnly);
        kinds->setCurrentItem(kinds->findItems(caption, Qt::MatchExactly).first());
        settle();
    }

    Screen window = open("w_basic_car_info_wh");
};
ON_BOTH_DATABASES(MasterData);

TEST_P(MasterData, EveryKindTakesARowAndRefusesItsTwin) {
    for (const MasterTable& table : master_tables()) {
        show(table.caption);
        for (int twin = 0; twin < 2; ++twin) {
            window.click("新增");
            for (const QString& column : table.unique_columns)
                window.cells().key_in(twin + 1, column, twin ? "X1" : "x1");
            window.click("保存");
        }
        EXPECT_THAT(said().toStdString(), testing::MatchesRegex("存盘成功! \\| 第2行，.*“X1”已经存在!"))
            << table.data_object.toStdString();
        EXPECT_EQ(window.cells().row_count(), 2);
        will_answer(Answer::no);
        window.click("刷新");
        EXPECT_EQ(said(), "保存所做的改变吗?");
        EXPECT_EQ(window.cells().row_count(), 1);
    }
    EXPECT_EQ(rows("select 车辆状态 from table_车辆登记表"), Rows{{"可用"}});
}

TEST_P(MasterData, BadInputStaysOnScreen) {
    show("油卡");
    window.click("新增");
    window.cells().key_in(1, "price", "一百");
    window.click("保存");
    window.type("price", "100");
    window.click("保存");
    will_answer(Answer::cancel);
    show("客户");
    EXPECT_EQ(said(), "余额：请输入正确的数字 | 第1行，加油卡号不能为空! | 保存所做的改变吗?");
    EXPECT_EQ(window.value("price"), 100);
}

TEST_P(MasterData, ABalanceThatAnAuditHasMovedIsNotOverwritten) {
    given("vx_car_roadcard", {{"code", "L1"}, {"dq_price", 500}});
    show("路卡");
    db.execute("update vx_car_roadcard set dq_price = 380");
    window.type("dq_price", "1500");
    window.click("保存");
    EXPECT_EQ(said(), "请检查输入是否正确!");
    EXPECT_EQ(rows("select dq_price from vx_car_roadcard"), Rows{{380}});
}

}  // namespace
